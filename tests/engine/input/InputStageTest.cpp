/*
 * Drives the input stage through SceneManager::RunFrame instead of calling BeginFrame directly, so
 * what is tested is when the stage feeds its script, applies queued events and starts the input
 * frame. Each test reads Input after RunFrame returns, and the stage works only until its
 * Subscription is reset.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/InputStage.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"

namespace engine {
namespace {

class NoScenes : public SceneSource {
public:
    std::vector<std::string> SceneNames() const override { return {}; }
    std::unique_ptr<Scene> BuildScene(std::string_view, int) override { return nullptr; }
};

// Member order matters: scenes is constructed from source and time, so both must be declared
// before it.
struct Frames {
    Time time;
    NoScenes source;
    SceneManager scenes{source, time};
    Input input;
};

TEST(InputStage, FeedsTheScriptOfEachFrameBeforeItBegins) {
    Frames frames;
    InputScript script;
    script.Tap(2, {10, 20}).Key(3, KeyCode::Escape);
    const Subscription stage =
        SubscribeInputStage(frames.scenes, frames.input, frames.time, std::move(script));

    std::vector<bool> pointerDown;
    std::vector<bool> escapeDown;
    // The tap scripted for frame 2 must show in the second RunFrame, index 1, and the key for
    // frame 3 at index 2.
    for (int frame = 0; frame < 4; ++frame) {
        frames.scenes.RunFrame(1.0f / 60.0f);
        pointerDown.push_back(frames.input.GetMouseButtonDown(0));
        escapeDown.push_back(frames.input.GetKeyDown(KeyCode::Escape));
    }
    EXPECT_EQ(pointerDown, (std::vector<bool>{false, true, false, false}));
    EXPECT_EQ(escapeDown, (std::vector<bool>{false, false, true, false}));
}

TEST(InputStage, AppliesWhatThePlatformQueuedAndStopsWithItsSubscription) {
    Frames frames;
    Subscription stage = SubscribeInputStage(frames.scenes, frames.input, frames.time);
    frames.input.QueueEvent(MouseButtonEvent{0, ButtonAction::Down, {1, 1}});
    frames.scenes.RunFrame(1.0f / 60.0f);
    EXPECT_TRUE(frames.input.GetMouseButtonDown(0));

    // Without the stage nothing begins a new input frame, so the down flag, which normally lasts
    // one frame, stays set.
    stage.Reset();
    frames.scenes.RunFrame(1.0f / 60.0f);
    EXPECT_TRUE(frames.input.GetMouseButtonDown(0)) << "no new input frame began";
}

}  // namespace
}  // namespace engine
