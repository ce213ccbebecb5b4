/*
 * Tests building input scripts and playing them into an Input. Builder calls add raw events to
 * numbered frames; PlayScript then feeds and begins one frame after another and collects what a
 * probe reads, so a test can compare the whole course of a gesture with a table. Further tests
 * cover the order in which events are kept, the empty script, and the limits on frames, buttons,
 * fingers, keys and drag lengths.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "InputTestEvents.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"

namespace engine {
namespace {

using namespace input_test;

// Runs frames 1..lastFrame, feeding the script before each BeginFrame like the frame loop does,
// and records what `probe` reads from the input after each frame.
template <class Probe>
auto PlayScript(const InputScript& script, std::int64_t lastFrame, Probe probe) {
    Input input;
    // The element type follows from what the probe returns. Frames count from 1 and the vector
    // from 0, so frame n is found at index n - 1.
    std::vector<decltype(probe(input))> seen;
    for (std::int64_t frame = 1; frame <= lastFrame; ++frame) {
        // Returns the number of events fed, which isn't needed here. Feeding after BeginFrame
        // would make each event show up one frame late.
        script.Feed(input, frame);
        input.BeginFrame();
        seen.push_back(probe(input));
    }
    return seen;
}

struct PointerState {
    bool held;
    bool down;
    bool up;
    Vector2 position;

    // Member-wise equality lets the tests compare whole vectors of states in a single check.
    friend bool operator==(const PointerState&, const PointerState&) = default;
};

PointerState ReadPointer(const Input& input) {
    return {input.GetMouseButton(0), input.GetMouseButtonDown(0), input.GetMouseButtonUp(0),
            input.mousePosition()};
}

TEST(InputScript, TapPressesOnItsFrameAndReleasesOnTheNext) {
    InputScript script;
    // The press is seen on frame 3 and the release on frame 4. The down and up flags last one
    // frame each, while the position stays at the tap afterwards.
    script.Tap(3, {270, 480});
    EXPECT_EQ(PlayScript(script, 5, ReadPointer), (std::vector<PointerState>{
                                                      {false, false, false, {0, 0}},
                                                      {false, false, false, {0, 0}},
                                                      {true, true, false, {270, 480}},
                                                      {false, false, true, {270, 480}},
                                                      {false, false, false, {270, 480}},
                                                  }));
}

TEST(InputScript, DragMovesInEvenStepsThenReleasesAtTheEnd) {
    InputScript script;
    // A drag over n frames takes n + 2: the press, n moves and the release. Here the press is on
    // frame 2, the moves of (10, 20) each are on frames 3 to 5, and the release is on frame 6 at
    // the end point.
    script.Drag(2, {0, 0}, {30, 60}, 3);
    EXPECT_EQ(PlayScript(script, 7, ReadPointer), (std::vector<PointerState>{
                                                      {false, false, false, {0, 0}},
                                                      {true, true, false, {0, 0}},
                                                      {true, false, false, {10, 20}},
                                                      {true, false, false, {20, 40}},
                                                      {true, false, false, {30, 60}},
                                                      {false, false, true, {30, 60}},
                                                      {false, false, false, {30, 60}},
                                                  }));
}

TEST(InputScript, DragLandsExactlyOnItsEnd) {
    InputScript script;
    // Seven steps between values with no exact binary form could miss the end by a rounding error,
    // so the last move must use the end point itself.
    script.Drag(1, {0.1f, 0.7f}, {0.3f, 123.456f}, 7);
    const auto positions =
        PlayScript(script, 9, [](const Input& input) { return input.mousePosition(); });
    // The press is on frame 1 and the seven moves are on frames 2 to 8, so index 7 is the last
    // move.
    EXPECT_EQ(positions[7], Vector2(0.3f, 123.456f));
}

TEST(InputScript, PressMoveAndReleaseOfOtherButtons) {
    InputScript script;
    // The move names no button, and button 1 must stay held through it.
    script.PressMouse(1, {5, 5}, 1).MoveMouse(2, {6, 6}).ReleaseMouse(3, {7, 7}, 1);
    const auto states = PlayScript(script, 3, [](const Input& input) {
        return PointerState{input.GetMouseButton(1), input.GetMouseButtonDown(1),
                            input.GetMouseButtonUp(1), input.mousePosition()};
    });
    EXPECT_EQ(states, (std::vector<PointerState>{
                          {true, true, false, {5, 5}},
                          {true, false, false, {6, 6}},
                          {false, false, true, {7, 7}},
                      }));
}

std::vector<Touch> ReadTouches(const Input& input) {
    return {input.touches().begin(), input.touches().end()};
}

TEST(InputScript, TouchBuildersGiveTouchPhases) {
    InputScript script;
    script.TouchDown(1, 0, {10, 10})
        .TouchMove(2, 0, {10, 30})
        .TouchTap(2, 1, {90, 90})
        .TouchUp(4, 0, {10, 30})
        .TouchDown(5, 2, {1, 1})
        .TouchCancel(6, 2, {1, 1});
    using P = TouchPhase;
    // Each touch lists finger, position, movement since the previous frame, and phase. On frame 3
    // finger 0 has no event, so it is still listed, as Stationary with no movement, while finger
    // 1's tap ends. A finished or cancelled touch is shown for that one frame and then disappears,
    // which leaves frame 7 empty.
    EXPECT_EQ(PlayScript(script, 7, ReadTouches),
              (std::vector<std::vector<Touch>>{
                  {{0, {10, 10}, {0, 0}, P::Began}},
                  {{0, {10, 30}, {0, 20}, P::Moved}, {1, {90, 90}, {0, 0}, P::Began}},
                  {{0, {10, 30}, {0, 0}, P::Stationary}, {1, {90, 90}, {0, 0}, P::Ended}},
                  {{0, {10, 30}, {0, 0}, P::Ended}},
                  {{2, {1, 1}, {0, 0}, P::Began}},
                  {{2, {1, 1}, {0, 0}, P::Canceled}},
                  {},
              }));
}

TEST(InputScript, TouchDragMovesAFinger) {
    InputScript script;
    // The press is on frame 1, the two moves on frames 2 and 3, and the lift on frame 4. Movement
    // is counted per frame, so both moves read (0, 10) and not the distance from the start.
    script.TouchDrag(1, 4, {0, 0}, {0, 20}, 2);
    using P = TouchPhase;
    EXPECT_EQ(PlayScript(script, 5, ReadTouches), (std::vector<std::vector<Touch>>{
                                                      {{4, {0, 0}, {0, 0}, P::Began}},
                                                      {{4, {0, 10}, {0, 10}, P::Moved}},
                                                      {{4, {0, 20}, {0, 10}, P::Moved}},
                                                      {{4, {0, 20}, {0, 0}, P::Ended}},
                                                      {},
                                                  }));
}

struct KeyRead {
    bool held;
    bool down;
    bool up;

    friend bool operator==(const KeyRead&, const KeyRead&) = default;
};

TEST(InputScript, KeyBuilders) {
    InputScript script;
    // Key presses on its frame and releases on the next, so it is over by frame 2. The separate
    // press on 3 and release on 5 leave frame 4 without events, and the key must still read as
    // held there without a new down.
    script.Key(1, KeyCode::Space).PressKey(3, KeyCode::Space).ReleaseKey(5, KeyCode::Space);
    const auto states = PlayScript(script, 6, [](const Input& input) {
        return KeyRead{input.GetKey(KeyCode::Space), input.GetKeyDown(KeyCode::Space),
                       input.GetKeyUp(KeyCode::Space)};
    });
    EXPECT_EQ(states, (std::vector<KeyRead>{
                          {true, true, false},
                          {false, false, true},
                          {true, true, false},
                          {true, false, false},
                          {false, false, true},
                          {false, false, false},
                      }));
}

TEST(InputScript, EventsAreKeptByFrameThenInTheOrderAdded) {
    InputScript script;
    // Added for frames 4, 2, 4 and 2, the events must come out as 2, 2, 4, 4, with those of the
    // same frame in the order they were added.
    script.MoveMouse(4, {4, 0}).MoveMouse(2, {2, 0}).MoveMouse(4, {4, 1}).PressKey(2, KeyCode::A);
    EXPECT_EQ(script.lastFrame(), 4);
    const std::vector<ScriptedEvent> expected = {
        {2, MouseMove(2, 0)}, {2, KeyDown(KeyCode::A)}, {4, MouseMove(4, 0)}, {4, MouseMove(4, 1)}};
    EXPECT_EQ(std::vector<ScriptedEvent>(script.events().begin(), script.events().end()), expected);

    Input input;
    // Feed hands over only the events of exactly the given frame, so the earlier ones on frame 2
    // are not caught up here.
    EXPECT_EQ(script.Feed(input, 3), 0u);
    EXPECT_EQ(script.Feed(input, 4), 2u);
    input.BeginFrame();
    // Both moves on frame 4 are applied in order, so the later one decides the position.
    EXPECT_EQ(input.mousePosition(), Vector2(4, 1));
}

TEST(InputScript, EmptyScript) {
    const InputScript script;
    EXPECT_TRUE(script.empty());
    // Zero lies before the first valid frame, so it can't be mistaken for a real last frame.
    EXPECT_EQ(script.lastFrame(), 0);
    Input input;
    EXPECT_EQ(script.Feed(input, 1), 0u);
}

struct InvalidBuild {
    std::string name;
    std::function<void(InputScript&)> build;
};

TEST(InputScript, InvalidBuildsThrowAndAddNothing) {
    // Being constexpr, it can be read inside the lambdas without a capture.
    constexpr std::int64_t kLast = InputScript::kMaxFrame;
    const std::vector<InvalidBuild> cases = {
        {"frame 0", [](InputScript& s) { s.MoveMouse(0, {}); }},
        {"negative frame", [](InputScript& s) { s.PressKey(-3, KeyCode::A); }},
        {"frame beyond the last", [](InputScript& s) { s.MoveMouse(kLast + 1, {}); }},
        {"tap on the last frame", [](InputScript& s) { s.Tap(kLast, {}); }},
        {"touch tap on the last frame", [](InputScript& s) { s.TouchTap(kLast, 0, {}); }},
        {"key on the last frame", [](InputScript& s) { s.Key(kLast, KeyCode::A); }},
        {"mouse button 3", [](InputScript& s) { s.PressMouse(1, {}, 3); }},
        {"mouse button -1", [](InputScript& s) { s.ReleaseMouse(1, {}, -1); }},
        {"negative finger", [](InputScript& s) { s.TouchDown(1, -1, {}); }},
        {"negative finger tap", [](InputScript& s) { s.TouchTap(1, -2, {}); }},
        {"negative finger drag", [](InputScript& s) { s.TouchDrag(1, -1, {}, {}, 3); }},
        {"key None", [](InputScript& s) { s.PressKey(1, KeyCode::None); }},
        {"key Count", [](InputScript& s) { s.Key(1, KeyCode::Count); }},
        {"drag over no frames",
         [](InputScript& s) {
             s.Drag(1, {}, {1, 1}, 0);
         }},
        {"drag too long",
         [](InputScript& s) {
             s.Drag(1, {}, {1, 1}, InputScript::kMaxDragFrames + 1);
         }},
        {"drag past the last frame",
         [](InputScript& s) {
             // The press at kLast - 2 and the two moves fit, the second of them on kLast, but the
             // release would need kLast + 1.
             s.Drag(kLast - 2, {}, {1, 1}, 2);
         }},
        {"touch drag past the last frame",
         [](InputScript& s) {
             // The same edge for touch: five moves end on kLast and the lift would fall one frame
             // beyond.
             s.TouchDrag(kLast - 5, 0, {}, {1, 1}, 5);
         }},
    };
    for (const InvalidBuild& test : cases) {
        SCOPED_TRACE(test.name);
        InputScript script;
        // This valid event is there first so that the count afterwards shows both sides: the
        // failed call added nothing and removed nothing. That matters for calls that add several
        // events. A tap on the last frame has a valid press, so the release must be checked before
        // the press is stored.
        script.MoveMouse(1, {1, 1});
        EXPECT_THROW(test.build(script), std::invalid_argument);
        EXPECT_EQ(script.events().size(), 1u);
    }
}

TEST(InputScript, LimitsThemselvesAreAccepted) {
    InputScript script;
    // The longest allowed drag and the last allowed frame must be accepted, as the counterpart to
    // the rows above that go one step further.
    script.MoveMouse(InputScript::kMaxFrame, {}).Drag(1, {}, {1, 1}, InputScript::kMaxDragFrames);
    // Starting one frame before the limit puts the release exactly on the last valid frame.
    script.Tap(InputScript::kMaxFrame - 1, {});
    EXPECT_EQ(script.lastFrame(), InputScript::kMaxFrame);
    // One move, then the drag's kMaxDragFrames moves with a press and a release, then the tap's
    // press and release.
    EXPECT_EQ(script.events().size(), 1u + InputScript::kMaxDragFrames + 2u + 2u);
}

}  // namespace
}  // namespace engine
