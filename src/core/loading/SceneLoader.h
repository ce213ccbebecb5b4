// Loads scenes on behalf of the game's buttons and flow. Leaving a level scene first tells the
// scene's listeners (the SceneLoading state), waits the core settings' nextLevelLoadDelay and
// clears the running tweens; a scene that is not a level is left at once. Each loader starts
// one load: later requests to it are ignored. Found (or created) through the loading facade.
#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Routine.h"

namespace Velk::Core {

class SceneLoader : public engine::Component {
    DELVE_TYPE(SceneLoader)
public:
    static constexpr const char* kLevelBelowOneMessage =
        "You tried to load level with number less than 1! I wll load level 1";
    static constexpr const char* kLevelAboveCountMessage =
        "You tried to load level more than count of levels in game! I will load 1 level";

    // Set by the first load this loader starts.
    bool isSceneLoading = false;

    static void Reflect(engine::TypeBuilder<SceneLoader>& type) {
        type.Operation("LoadScene", &SceneLoader::LoadScene)
            .Operation("ReloadCurrentScene", &SceneLoader::ReloadCurrentScene)
            .Operation("LoadLevel", &SceneLoader::LoadLevel)
            .Operation("LoadLastPlayedLevel", &SceneLoader::LoadLastPlayedLevel);
    }

    static std::string CurrentSceneName();
    // The scenes of the build list but the first, which is not a level: level n is the scene at
    // position n of the list.
    static int CountOfLevelsInGame();

    // An unknown scene name is logged and changes nothing (the loader stays free).
    void LoadScene(std::string sceneName);
    void ReloadCurrentScene();
    // A number outside 1..CountOfLevelsInGame is logged and replaced by 1.
    void LoadLevel(int levelNumber);
    // The level recorded as the one played last (LastSceneNumber of the progress database).
    void LoadLastPlayedLevel();

private:
    engine::Routine LeaveAndLoad(std::string sceneName);
};

}  // namespace Velk::Core
