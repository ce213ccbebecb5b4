// Marks a playable level scene: its number in the build list (-1 for a scene that is not a
// level, such as a menu) and the multiplier of the level's reward, which labels follow. Also
// answers what the active scene's name says about its number.
#pragma once

#include <string>
#include <string_view>

#include "core/SmartScript.h"
#include "core/TrackableValue.h"
#include "engine/scene/Reflection.h"

namespace Velk::Core {

class Level : public SmartScript {
    DELVE_TYPE(Level)
public:
    static constexpr int kNotALevel = -1;

    int _sceneNumber = kNotALevel;
    TrackableValue<float> RewardMultiplier{1.0f};

    static void Reflect(engine::TypeBuilder<Level>& type) {
        type.Base<SmartScript>().Field("_sceneNumber", &Level::_sceneNumber, kNotALevel);
    }

    int SceneNumber() const { return _sceneNumber; }
    bool IsLast() const;
    int GetNextSceneNumber() const { return _sceneNumber + 1; }
    // The reward table's reward for the player's passed levels, times RewardMultiplier.
    float Reward();

    // The part of the active scene's name after its last "_" (the whole name without one), read
    // as a whole number; kNotALevel when it is not one.
    static int ActiveSceneNumber();
    static bool IsValid() { return ActiveSceneNumber() != kNotALevel; }
    // The active scene's file within the content folder.
    static std::string ActiveScenePath();

    // The number at the end of a scene name, as ActiveSceneNumber reads it.
    static int SceneNumberOf(std::string_view sceneName);

protected:
    // Records this scene as the level played last (LastSceneNumber of the progress database).
    void Start() override;
};

}  // namespace Velk::Core
