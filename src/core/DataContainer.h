// A tracked value persisted in the engine's key-value store under a fixed key: the progress
// counters, the level order and the random seed. With alwaysLoad every read goes to the store;
// with alwaysSave every write does.
#pragma once

#include <string>
#include <utility>

#include "core/TrackableValue.h"
#include "engine/storage/KeyValueStore.h"

namespace Velk::Core {

template <class T>
class DataContainer : public TrackableValue<T> {
public:
    DataContainer(std::string key, T defaultValue, bool alwaysLoad = true, bool alwaysSave = true)
        : TrackableValue<T>(defaultValue),
          _value(defaultValue),
          _key(std::move(key)),
          _defaultValue(std::move(defaultValue)),
          _alwaysLoad(alwaysLoad),
          _alwaysSave(alwaysSave) {}

    // The store's value (or the default) with alwaysLoad; otherwise the copy loaded on first read.
    T Value() override {
        if (_alwaysLoad) {
            return Store().Load(_key, _defaultValue);
        }
        if (!_wasLoad) {
            Load();
            _wasLoad = true;
        }
        return _value;
    }

    // Changed is raised against the previous write of this run (or the default), not against
    // what the store holds. A write counts as loaded: a later first read must not replace it
    // with the older stored value.
    void SetValue(T value) override {
        TrackableValue<T>::SetValue(value);
        _value = value;
        _wasLoad = true;
        if (_alwaysSave) {
            Store().Save(_key, value);
        }
    }

    void Save() { Store().Save(_key, _value); }
    void Load() { _value = Store().Load(_key, _defaultValue); }
    // Removes the key from the store; the values held in memory stay as they are.
    void Clear() { Store().Delete(_key); }
    // True when the store holds nothing under the key.
    bool IsEmpty() const { return !Store().Exists(_key); }

    const std::string& Key() const { return _key; }

private:
    static engine::KeyValueStore& Store() { return engine::KeyValueStore::Instance(); }

    T _value;  // the persisted copy, separate from the tracked value
    std::string _key;
    T _defaultValue;
    bool _wasLoad = false;
    bool _alwaysLoad;
    bool _alwaysSave;
};

}  // namespace Velk::Core
