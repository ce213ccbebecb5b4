// Base of the settings assets (CoreSettings, GameplaySettings, HapticSettings, ...): one asset per
// concrete type, stored under the type's class name in content/settings and loaded on first use.
// The ContentLibrary owns the asset; the cache here is only a handle to it.
#pragma once

#include "engine/base/Log.h"
#include "engine/content/Asset.h"
#include "engine/content/ContentLibrary.h"

namespace Velk::Core {

template <class T>
class SingletonData : public engine::Asset {
public:
    // The loaded asset, or null (with the file and JSON path in the error log) when it is missing
    // or malformed.
    static T* Instance() {
        if (T* cached = _instance.Get()) {
            return cached;
        }
        try {
            _instance = &engine::ContentLibrary::Instance().LoadSettings<T>();
        } catch (const engine::ContentError& error) {
            engine::Log::Error("settings {} could not be loaded: {}", T::kTypeName, error.what());
            return nullptr;
        }
        return _instance.Get();
    }

private:
    static inline engine::Ref<T> _instance;
};

}  // namespace Velk::Core
