// Find-or-create of framework services (the state machine, the scene loader, ...): the one
// active instance in the scene, or a new object carrying one when the scene has none and run-time
// creation is enabled in CoreSettings.
#pragma once

#include <string>

#include "core/CoreSettings.h"
#include "engine/base/Log.h"
#include "engine/scene/SceneApi.h"

namespace Velk::Core {

class LazySugar {
public:
    template <class T>
    static T* FindLazy() {
        const std::vector<T*> found = engine::FindObjectsOfType<T>();
        if (found.size() > 1) {
            engine::Log::Error(
                "There are more than 1 LazyCreating objects! Please, find the duplicates and "
                "remove them.");
        }
        if (!found.empty()) {
            return found.front();
        }
        const CoreSettings* settings = CoreSettings::Instance();
        const bool mayCreate = settings == nullptr || settings->lazyRuntimeCreationEnabled;
        if (!mayCreate) {
            return nullptr;
        }
        engine::GameObject& object = engine::ActiveScene().CreateGameObject(
            std::string(T::kTypeName) + " [created at runtime]");
        return &object.AddComponent<T>();
    }

    // The component argument is not used; this form reads well inside components.
    template <class T>
    static T* FindLazy(const engine::Component&) {
        return FindLazy<T>();
    }
};

}  // namespace Velk::Core
