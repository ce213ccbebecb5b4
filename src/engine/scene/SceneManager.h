// Owns the running scene and drives the frame. Scenes are known by name and by build index (their
// order in the content's scene list); LoadScene replaces the running scene at the end of the
// frame, and a scene whose content fails to build never replaces the one that runs.
//
// Frame order: Input; starts; 0..n fixed steps (FixedUpdate, PhysicsStep); starts; Update;
// routines; Tweens; LateUpdate; Cameras; Render; destruction; pending scene load.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Service.h"
#include "engine/scene/Event.h"
#include "engine/scene/FrameStage.h"
#include "engine/scene/Scene.h"

namespace engine {

class Time;

// Where scenes come from: the content loader, or a test's own builder.
class SceneSource {
public:
    virtual ~SceneSource() = default;
    virtual std::vector<std::string> SceneNames() const = 0;
    // A dormant scene built from its content; throws on content errors (nothing half-built).
    virtual std::unique_ptr<Scene> BuildScene(std::string_view name, int buildIndex) = 0;
};

class SceneManager : public Service<SceneManager> {
public:
    static constexpr const char* kServiceName = "SceneManager";

    SceneManager(SceneSource& source, Time& time);
    ~SceneManager();

    Scene* activeScene() const { return active_.get(); }
    int sceneCountInBuildSettings() const;
    std::vector<std::string> SceneNames() const { return source_.SceneNames(); }

    // Replaces the running scene at the end of this frame; the last request of a frame wins.
    // Unknown scenes are logged errors and change nothing.
    void LoadScene(std::string_view name);
    void LoadScene(int buildIndex);
    // Loads at once (start-up and tests); returns false, logged, if the scene cannot be built.
    bool LoadSceneNow(std::string_view name);

    // Runs once, right after the first scene has loaded (and woken up).
    void AddAfterFirstSceneLoadHook(std::function<void()> hook);
    Event<Scene&>& sceneLoaded() { return sceneLoaded_; }
    Event<>& applicationQuitting() { return applicationQuitting_; }
    Event<>& Stage(FrameStage stage) { return stages_[static_cast<std::size_t>(stage)]; }

    // One frame of `unscaledSeconds` of real time.
    void RunFrame(float unscaledSeconds);

    // Asks the application to end after this frame.
    void Quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    // Tells every component and listener that the application ends, then ends the scene.
    void Shutdown();

private:
    bool SwitchTo(std::string_view name, int buildIndex);
    int IndexOf(std::string_view name) const;

    SceneSource& source_;
    Time& time_;
    std::unique_ptr<Scene> active_;
    std::optional<int> pendingLoad_;
    std::vector<std::function<void()>> afterFirstLoadHooks_;
    bool firstSceneLoaded_ = false;
    bool quitRequested_ = false;
    bool shutDown_ = false;
    Event<Scene&> sceneLoaded_;
    Event<> applicationQuitting_;
    std::array<Event<>, static_cast<std::size_t>(FrameStage::Count)> stages_;
};

}  // namespace engine
