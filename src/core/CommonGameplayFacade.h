// The service facade: each scene service is found on first use and remembered; a remembered
// service whose object has been destroyed (a scene load, say) is looked up again, so the facade
// never hands out a service of a scene that is gone. Framework services are created when the
// scene has none; settings assets are loaded by class name.
#pragma once

#include "core/CoreSettings.h"
#include "core/GameplaySettings.h"
#include "core/HapticSettings.h"
#include "engine/scene/Ref.h"

namespace Velk::Core {

class GameStateMachine;
class GameProgressionDatabase;

class CommonGameplayFacade {
public:
    // Find-or-create.
    static GameStateMachine* _stateMachine();
    // First active one in the scene, or null.
    static GameProgressionDatabase* _db();
    // Settings assets, or null when missing.
    static CoreSettings* _coreData() { return CoreSettings::Instance(); }
    static GameplaySettings* _gameData() { return GameplaySettings::Instance(); }
    static HapticSettings* _hapticData() { return HapticSettings::Instance(); }

private:
    template <class T, class Lookup>
    static T* Cached(engine::Ref<T>& cache, Lookup&& lookup) {
        if (T* service = cache.Get()) {
            return service;
        }
        cache = lookup();
        return cache.Get();
    }

    static inline engine::Ref<GameStateMachine> stateMachine_;
    static inline engine::Ref<GameProgressionDatabase> db_;
};

}  // namespace Velk::Core
