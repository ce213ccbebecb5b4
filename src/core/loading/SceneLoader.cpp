/*
 * Turns requests for a level number, the last played level or the current scene into a scene name,
 * and brings them all together in LoadScene. That method checks the name, marks the loader busy
 * and starts the LeaveAndLoad routine, which makes the actual scene change.
 */
#include "core/loading/SceneLoader.h"

#include <algorithm>
#include <memory>

#include "core/CommonGameplayFacade.h"
#include "core/CoreSettings.h"
#include "core/GameProgressionDatabase.h"
#include "core/GameStateMachine.h"
#include "core/loading/LoadingFacade.h"
#include "engine/base/Log.h"
#include "engine/scene/SceneApi.h"
#include "engine/tween/Tweens.h"

namespace Velk::Core {

std::string SceneLoader::CurrentSceneName() {
    return engine::ActiveScene().name();
}

int SceneLoader::CountOfLevelsInGame() {
    return engine::SceneManager::Instance().sceneCountInBuildSettings() - 1;
}

void SceneLoader::LoadScene(std::string sceneName) {
    if (isSceneLoading) {
        return;
    }
    const std::vector<std::string> names = engine::SceneManager::Instance().SceneNames();
    if (std::find(names.begin(), names.end(), sceneName) == names.end()) {
        engine::Log::Error("SceneLoader: there is no scene '{}' in the build list", sceneName);
        return;
    }
    // Set before the routine starts, so a second click during the leaving delay is turned away by
    // the check at the top.
    isSceneLoading = true;
    StartRoutine(LeaveAndLoad(std::move(sceneName)));
}

void SceneLoader::ReloadCurrentScene() {
    LoadScene(CurrentSceneName());
}

// With 5 scenes in the build list there are 4 levels, so a request for 7 becomes level 1, the
// scene at index 1.
void SceneLoader::LoadLevel(int levelNumber) {
    if (levelNumber < 1) {
        engine::Log::Error(kLevelBelowOneMessage);
        levelNumber = 1;
    } else if (levelNumber > CountOfLevelsInGame()) {
        engine::Log::Error(kLevelAboveCountMessage);
        levelNumber = 1;
    }
    const std::vector<std::string> names = engine::SceneManager::Instance().SceneNames();
    // The fallback to level 1 can still miss: a list with one scene has no index 1.
    if (levelNumber >= static_cast<int>(names.size())) {
        engine::Log::Error("SceneLoader: the build list holds no level scene");
        return;
    }
    LoadScene(names[static_cast<std::size_t>(levelNumber)]);
}

void SceneLoader::LoadLastPlayedLevel() {
    GameProgressionDatabase* db = CommonGameplayFacade::_db();
    if (db == nullptr) {
        engine::Log::Error(
            "SceneLoader: no GameProgressionDatabase knows the last level; level 1 "
            "is loaded");
        LoadLevel(1);
        return;
    }
    LoadLevel(db->LastSceneNumber.Value());
}

// Takes the name by value because the routine outlives the call that started it and needs the name
// after the wait.
engine::Routine SceneLoader::LeaveAndLoad(std::string sceneName) {
    if (LoadingFacade::_level() != nullptr) {
        if (GameStateMachine* machine = CommonGameplayFacade::_stateMachine()) {
            machine->Push(std::make_shared<SceneLoading>(), false);
        }
        const CoreSettings* settings = CommonGameplayFacade::_coreData();
        const float delay = settings != nullptr ? settings->nextLevelLoadDelay : 0.0f;
        if (delay > 0.0f) {
            co_await engine::WaitForSeconds{delay};
        }
        // Without settings the tweens are cleared and there is no delay. The clearing comes after
        // the wait, so tweens can go on running during it.
        if (settings == nullptr || settings->clearTweensOnSceneExit) {
            engine::Tweens::Instance().KillAll();
        }
    }
    engine::SceneManager::Instance().LoadScene(sceneName);
}

}  // namespace Velk::Core
