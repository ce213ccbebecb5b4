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
    // The loaded asset, or null when it is missing or malformed. The error, with the file and
    // JSON path, is logged once per content library; later calls do not touch the disk again.
    static T* Instance() {
        if (T* cached = _instance.Get()) {
            return cached;
        }
        engine::ContentLibrary& content = engine::ContentLibrary::Instance();
        if (_failedLibrary == content.serial()) {
            return nullptr;
        }
        try {
            _instance = &content.LoadSettings<T>();
        } catch (const engine::ContentError& error) {
            engine::Log::Error("settings {} could not be loaded: {}", T::kTypeName, error.what());
            _failedLibrary = content.serial();
            return nullptr;
        }
        return _instance.Get();
    }

private:
    static inline engine::Ref<T> _instance;
    static inline std::uint64_t _failedLibrary = 0;
};

}  // namespace Velk::Core
