/*
 * Connects the core framework to an application through two separate calls: one fills the type
 * registry, the other adds a hook to the scene manager.
 */
#include "core/CoreTypes.h"

#include "core/CoreSettings.h"
#include "core/DestroyOnPostgame.h"
#include "core/GameProgressionDatabase.h"
#include "core/GameStateMachine.h"
#include "core/GameplaySettings.h"
#include "core/HapticSettings.h"
#include "core/ListenWinLoseStates.h"
#include "core/PausablesHub.h"
#include "core/SetActivityOnGameState.h"
#include "core/SwitchOff.h"
#include "core/Testing_PushWin.h"
#include "core/Testing_SubToWinAndDie.h"
#include "core/_1_PushWinLoseState.h"
#include "engine/scene/SceneManager.h"

namespace Velk::Core {

void RegisterTypes(engine::TypeRegistry& types) {
    types.Register<GameStateMachine>();
    types.Register<GameProgressionDatabase>();
    types.Register<ListenWinLoseStates>();
    types.Register<SwitchOff>();
    types.Register<DestroyOnPostgame>();
    types.Register<PausablesHub>();
    types.Register<PausablesMember>();
    types.Register<_1_PushWinLoseState>();
    types.Register<Testing_PushWin>();
    types.Register<Testing_SubToWinAndDie>();
    types.Register<SetActivityOnGameState>();
    // The settings classes are registered beside the components because their assets are loaded by
    // class name.
    types.Register<CoreSettings>();
    types.Register<GameplaySettings>();
    types.Register<HapticSettings>();
}

void InstallLaunchSteps(engine::SceneManager& scenes) {
    // The lambda captures nothing, so it can outlive this call, and the reset is a static call
    // that needs no database object in the loaded scene.
    scenes.AddAfterFirstSceneLoadHook([] { GameProgressionDatabase::ResetLevelsPerSession(); });
}

}  // namespace Velk::Core
