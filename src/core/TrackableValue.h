// A value with a change event: money, the reward multiplier and other numbers that labels follow.
// Its owner (a component or a longer-lived holder) keeps it; listeners hold the Subscription that
// Changed().Subscribe returns.
#pragma once

#include <functional>
#include <utility>

#include "engine/scene/Event.h"

namespace Velk::Core {

template <class T>
class TrackableValue {
public:
    // `firstGet`, when given, replaces `value` the first time the value is read or written.
    explicit TrackableValue(T value, std::function<T()> firstGet = {})
        : _value(std::move(value)), _firstGet(std::move(firstGet)) {}
    virtual ~TrackableValue() = default;
    TrackableValue(const TrackableValue&) = delete;
    TrackableValue& operator=(const TrackableValue&) = delete;

    virtual T Value() {
        FirstUse();
        return _value;
    }
    // Raises Changed with the new value, unless it equals the current one.
    virtual void SetValue(T value) {
        FirstUse();
        if (value == _value) {
            return;
        }
        _value = value;
        _changed.Invoke(_value);
    }

    engine::Event<T>& Changed() { return _changed; }

protected:
    void FirstUse() {
        if (_firstGet && !_firstGetExecuted) {
            _firstGetExecuted = true;
            _value = _firstGet();
        }
    }

    engine::Event<T> _changed;
    T _value;
    std::function<T()> _firstGet;
    bool _firstGetExecuted = false;
};

}  // namespace Velk::Core
