/*
 * Keeps one scene running and steps it through each frame, with stage listeners called between the
 * scene's own updates. LoadScene only checks a request and stores its index; RunFrame carries it
 * out last, through the same SwitchTo that LoadSceneNow calls directly. Stage listeners and queued
 * first-load hooks run inside Guarded, so a standard exception from them is logged and the frame
 * goes on, while calls into the scene itself are not wrapped.
 */
#include "engine/scene/SceneManager.h"

#include <fmt/ranges.h>

#include <exception>

#include "engine/base/Log.h"
#include "engine/time/Time.h"

namespace engine {
namespace {

template <class F>
void Guarded(const char* what, F&& call) {
    try {
        call();
    } catch (const std::exception& error) {
        Log::Error("exception in the {} stage: {}", what, error.what());
    }
}

}  // namespace

SceneManager::SceneManager(SceneSource& source, Time& time) : source_(source), time_(time) {}

// After Shutdown there is no scene left and this does nothing; without it the scene is unloaded,
// but no quit notice is sent.
SceneManager::~SceneManager() {
    if (active_) {
        active_->Unload();
        active_.reset();
    }
}

int SceneManager::sceneCountInBuildSettings() const {
    return static_cast<int>(source_.SceneNames().size());
}

// Among equal names the first wins, and -1 means none.
int SceneManager::IndexOf(std::string_view name) const {
    const std::vector<std::string> names = source_.SceneNames();
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void SceneManager::LoadScene(std::string_view name) {
    const int index = IndexOf(name);
    if (index < 0) {
        Log::Error("no scene named '{}' (scenes: {})", name, fmt::join(source_.SceneNames(), ", "));
        return;
    }
    pendingLoad_ = index;
}

void SceneManager::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings()) {
        Log::Error("no scene with build index {} ({} scenes)", buildIndex,
                   sceneCountInBuildSettings());
        return;
    }
    // RunFrame indexes the name list with this value without another check, so the source's list
    // must not shrink in between. With 3 scenes, 0 to 2 are accepted.
    pendingLoad_ = buildIndex;
}

bool SceneManager::LoadSceneNow(std::string_view name) {
    const int index = IndexOf(name);
    if (index < 0) {
        Log::Error("no scene named '{}' (scenes: {})", name, fmt::join(source_.SceneNames(), ", "));
        return false;
    }
    return SwitchTo(name, index);
}

void SceneManager::AddAfterFirstSceneLoadHook(std::function<void()> hook) {
    if (firstSceneLoaded_) {
        Log::Error("an after-first-scene hook was added after the first scene loaded; it runs now");
        hook();
        return;
    }
    afterFirstLoadHooks_.push_back(std::move(hook));
}

// Builds first and unloads second, so a failed build leaves the running scene untouched.
bool SceneManager::SwitchTo(std::string_view name, int buildIndex) {
    std::unique_ptr<Scene> next;
    try {
        next = source_.BuildScene(name, buildIndex);
    } catch (const std::exception& error) {
        Log::Error("scene '{}' could not be loaded: {}", name, error.what());
        return false;
    }
    if (active_) {
        active_->Unload();
        active_.reset();
    }
    active_ = std::move(next);
    active_->Activate();
    sceneLoaded_.Invoke(*active_);
    if (!firstSceneLoaded_) {
        // Set before the hooks run: a hook that adds another gets it called at once, and a hook
        // that loads a scene does not start this block again.
        firstSceneLoaded_ = true;
        const auto hooks = std::move(afterFirstLoadHooks_);
        for (const auto& hook : hooks) {
            Guarded("after-first-scene", hook);
        }
    }
    return true;
}

void SceneManager::RunFrame(float unscaledSeconds) {
    time_.BeginFrame(unscaledSeconds);
    Guarded("input", [this] { Stage(FrameStage::Input).Invoke(); });
    if (active_) {
        Scene& scene = *active_;
        scene.RunPendingStarts();
        // Read once per frame; with 2 steps due, the order is FixedUpdate, physics, FixedUpdate,
        // physics.
        const int fixedSteps = time_.FixedStepsDue();
        for (int step = 0; step < fixedSteps; ++step) {
            time_.BeginFixedStep();
            scene.RunFixedUpdate();
            Guarded("physics", [this] { Stage(FrameStage::PhysicsStep).Invoke(); });
            time_.EndFixedStep();
        }
        scene.RunPendingStarts();
        scene.RunUpdate();
        scene.ResumeRoutines();
        Guarded("tween", [this] { Stage(FrameStage::Tweens).Invoke(); });
        scene.RunLateUpdate();
    }
    Guarded("camera", [this] { Stage(FrameStage::Cameras).Invoke(); });
    Guarded("render", [this] { Stage(FrameStage::Render).Invoke(); });
    if (active_) {
        active_->FlushDestroyed();
    }
    if (pendingLoad_) {
        const int index = *pendingLoad_;
        // Cleared before the switch, so a LoadScene call made while the new scene wakes is kept
        // for the next frame, and a scene that fails to build is not retried every frame.
        pendingLoad_.reset();
        const std::vector<std::string> names = source_.SceneNames();
        SwitchTo(names[static_cast<std::size_t>(index)], index);
    }
}

void SceneManager::Shutdown() {
    if (shutDown_) {
        return;
    }
    // Set first, so a quit listener that calls Shutdown again returns at once. Components and
    // listeners are told while the scene still exists.
    shutDown_ = true;
    if (active_) {
        active_->NotifyApplicationQuit();
    }
    applicationQuitting_.Invoke();
    if (active_) {
        active_->Unload();
        active_.reset();
    }
}

}  // namespace engine
