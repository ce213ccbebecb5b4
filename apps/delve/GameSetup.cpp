#include "GameSetup.h"

#include "behaviours/BehaviourTypes.h"
#include "core/CoreTypes.h"

void RegisterGameTypes(engine::TypeRegistry& types) {
    Velk::Core::RegisterTypes(types);
    Velk::RegisterBehaviourTypes(types);
}

void InstallLaunchSteps(engine::SceneManager& scenes) { Velk::Core::InstallLaunchSteps(scenes); }
