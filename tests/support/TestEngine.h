// A headless engine for scene tests: the clock, random source, type registry, content library,
// scene manager and the frame's services (tweens, physics, animation, navigation, silent audio),
// wired as the headless application wires them, stepping frames of a fixed length.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioDevice.h"
#include "engine/base/Log.h"
#include "engine/content/ContentLibrary.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/SceneApi.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Random.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"

namespace engine::testing {

class TestEngine {
public:
    static constexpr float kFrameSeconds = 0.02f;

    // `contentRoot` defaults to tests/fixtures/content. Register types before loading scenes.
    explicit TestEngine(std::filesystem::path contentRoot = DefaultContentRoot(),
                        std::function<void(TypeRegistry&)> registerTypes = {});
    ~TestEngine();

    static std::filesystem::path DefaultContentRoot();

    Time& time() { return time_; }
    Tweens& tweens() { return tweens_; }
    PhysicsWorld& physics() { return physics_; }
    AnimationSystem& animation() { return animation_; }
    Navigation& navigation() { return navigation_; }
    AudioDevice& audio() { return audio_; }
    TypeRegistry& types() { return types_; }
    ContentLibrary& content() { return *content_; }
    SceneManager& scenes() { return *scenes_; }
    Scene& scene() { return ActiveScene(); }

    // Loads a scene of the content's build list now; fails the test when it cannot.
    Scene& Load(std::string_view sceneName);
    // Builds a live scene from JSON text (for tests that keep their scene inline).
    Scene& LoadText(std::string_view sceneText);
    // The same without failing the test; false (and logged) when the scene cannot be built.
    bool TryLoad(std::string_view sceneName) { return scenes_->LoadSceneNow(sceneName); }
    bool TryLoadText(std::string_view sceneText);
    void Step(int frames = 1, float seconds = kFrameSeconds);

private:
    class InlineSource;

    Time time_;
    Tweens tweens_{time_};
    PhysicsWorld physics_{time_};
    AnimationSystem animation_{time_};
    Navigation navigation_{time_};
    AudioDevice audio_;
    Random random_;
    TypeRegistry types_;
    std::unique_ptr<ContentLibrary> content_;
    std::unique_ptr<InlineSource> inline_;
    std::unique_ptr<SceneManager> scenes_;
};

}  // namespace engine::testing
