/*
 * Replays scripted finger events through Input one frame at a time and compares the touches it
 * reports after each frame. The frames of one case share a single Input, so an expectation often
 * rests on what earlier frames left behind, including phases still waiting to be reported. Two
 * smaller tests check that the span of touches agrees with GetTouch, and what GetTouch answers for
 * an index out of range.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InputTestEvents.h"
#include "engine/base/Log.h"
#include "engine/input/Input.h"

namespace engine {
namespace {

using namespace input_test;

constexpr auto kBegan = TouchPhase::Began;
constexpr auto kMoved = TouchPhase::Moved;
constexpr auto kStationary = TouchPhase::Stationary;
constexpr auto kEnded = TouchPhase::Ended;
constexpr auto kCanceled = TouchPhase::Canceled;

// The delta defaults to zero, which is what the Began and Stationary rows expect. Ended rows leave
// it out when the finger lifts where it was last reported.
Touch At(int finger, TouchPhase phase, Vector2 position, Vector2 delta = {0, 0}) {
    return {.fingerId = finger, .position = position, .deltaPosition = delta, .phase = phase};
}

struct TouchFrame {
    // May be empty: a frame without events still moves touches on, from Began to Stationary or
    // from Ended to gone.
    std::vector<RawInputEvent> events;
    // Order matters, since touches are compared index by index. They stay in the order the fingers
    // went down, whatever their ids: finger 3 pressed before finger 1 is listed first, and it is
    // still first when finger 1 is the earlier to lift.
    std::vector<Touch> touches;
};

struct TouchCase {
    std::string name;
    std::vector<TouchFrame> frames;
};

// A touch reports one phase a frame, with its newest position and the delta from the position
// reported before. Moves within a frame merge: from {14, 13}, moves to {15, 13} and {20, 20} give
// one Moved with delta {6, 7}. What cannot share a frame waits: down at 10, move to 15 and up at
// 20 give Began at 15 with no delta, then Ended at 20 with delta 5 in the next frame, which has no
// events of its own.
std::vector<TouchCase> TouchCases() {
    return {
        {"one finger through every phase",
         {
             {{FingerDown(0, 10, 10)}, {At(0, kBegan, {10, 10})}},
             {{}, {At(0, kStationary, {10, 10})}},
             {{FingerMove(0, 14, 13)}, {At(0, kMoved, {14, 13}, {4, 3})}},
             {{FingerMove(0, 15, 13), FingerMove(0, 20, 20)}, {At(0, kMoved, {20, 20}, {6, 7})}},
             {{FingerUp(0, 22, 20)}, {At(0, kEnded, {22, 20}, {2, 0})}},
             {{}, {}},
         }},
        {"down, move and up in one frame",
         {
             {{FingerDown(1, 10, 10), FingerMove(1, 15, 10), FingerUp(1, 20, 10)},
              {At(1, kBegan, {15, 10})}},
             {{}, {At(1, kEnded, {20, 10}, {5, 0})}},
             {{}, {}},
         }},
        {"moving back to where it was is stationary",
         {
             {{FingerDown(0, 5, 5)}, {At(0, kBegan, {5, 5})}},
             {{FingerMove(0, 9, 9), FingerMove(0, 5, 5)}, {At(0, kStationary, {5, 5})}},
         }},
        {"a cancel ends the touch as canceled",
         {
             {{FingerDown(2, 0, 0)}, {At(2, kBegan, {0, 0})}},
             {{FingerCancel(2, 1, 0)}, {At(2, kCanceled, {1, 0}, {1, 0})}},
             {{FingerMove(2, 3, 3)}, {}},
         }},
        {"several fingers keep the order they went down in",
         {
             {{FingerDown(3, 0, 0)}, {At(3, kBegan, {0, 0})}},
             {{FingerDown(1, 50, 50), FingerMove(3, 2, 0)},
              {At(3, kMoved, {2, 0}, {2, 0}), At(1, kBegan, {50, 50})}},
             {{FingerUp(3, 2, 0), FingerMove(1, 50, 60)},
              {At(3, kEnded, {2, 0}), At(1, kMoved, {50, 60}, {0, 10})}},
             {{FingerDown(0, 9, 9)}, {At(1, kStationary, {50, 60}), At(0, kBegan, {9, 9})}},
         }},
        {"two fingers down and up in the same frames",
         {
             {{FingerDown(0, 1, 1), FingerDown(1, 2, 2)},
              {At(0, kBegan, {1, 1}), At(1, kBegan, {2, 2})}},
             {{FingerUp(1, 2, 2), FingerUp(0, 1, 1)},
              {At(0, kEnded, {1, 1}), At(1, kEnded, {2, 2})}},
             {{}, {}},
         }},
        {"a finger reused after its touch ended begins anew",
         {
             {{FingerDown(0, 1, 1)}, {At(0, kBegan, {1, 1})}},
             {{FingerUp(0, 1, 1)}, {At(0, kEnded, {1, 1})}},
             {{FingerDown(0, 7, 7)}, {At(0, kBegan, {7, 7})}},
             {{}, {At(0, kStationary, {7, 7})}},
         }},
        {"a finger lifted and put down in one frame ends, then begins",
         {
             {{FingerDown(0, 1, 1)}, {At(0, kBegan, {1, 1})}},
             {{FingerUp(0, 2, 2), FingerDown(0, 8, 8)}, {At(0, kEnded, {2, 2}, {1, 1})}},
             {{}, {At(0, kBegan, {8, 8})}},
             {{}, {At(0, kStationary, {8, 8})}},
         }},
        {"a quick double tap takes four frames",
         {
             {{FingerDown(0, 1, 1), FingerUp(0, 1, 1), FingerDown(0, 1, 1), FingerUp(0, 1, 1)},
              {At(0, kBegan, {1, 1})}},
             {{}, {At(0, kEnded, {1, 1})}},
             {{}, {At(0, kBegan, {1, 1})}},
             {{}, {At(0, kEnded, {1, 1})}},
             {{}, {}},
         }},
        {"a waiting finger does not hold up the others",
         {
             {{FingerDown(0, 1, 1), FingerUp(0, 1, 1), FingerDown(1, 5, 5)},
              {At(0, kBegan, {1, 1}), At(1, kBegan, {5, 5})}},
         }},
        {"moves and ups of fingers that are not down are ignored",
         {
             {{FingerMove(4, 1, 1), FingerUp(4, 1, 1), FingerCancel(5, 1, 1)}, {}},
         }},
        {"a second down without an up moves the touch",
         {
             {{FingerDown(0, 1, 1)}, {At(0, kBegan, {1, 1})}},
             {{FingerDown(0, 4, 1)}, {At(0, kMoved, {4, 1}, {3, 0})}},
         }},
        {"negative fingers are ignored",
         {
             {{FingerDown(-1, 1, 1)}, {}},
         }},
    };
}

class TouchPhasesTest : public ::testing::TestWithParam<TouchCase> {};

TEST_P(TouchPhasesTest, PerFrameTouches) {
    const TouchCase& test = GetParam();
    // One Input lives through the whole case; a new one for each frame would lose the touches and
    // the waiting phases.
    Input input;
    for (std::size_t frame = 0; frame < test.frames.size(); ++frame) {
        const TouchFrame& expected = test.frames[frame];
        RunFrame(input, expected.events);
        // Counted from one, so a failure names the row as a reader counts it in the table.
        SCOPED_TRACE("frame " + std::to_string(frame + 1));
        // Stops the case on a wrong count, because the loop below would otherwise ask GetTouch for
        // an index it answers with an error and a canceled touch.
        ASSERT_EQ(input.touchCount(), static_cast<int>(expected.touches.size()));
        for (std::size_t i = 0; i < expected.touches.size(); ++i) {
            EXPECT_EQ(input.GetTouch(static_cast<int>(i)), expected.touches[i]) << "touch " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sequences, TouchPhasesTest, ::testing::ValuesIn(TouchCases()),
                         [](const auto& info) { return TestName(info.param.name); });

TEST(TouchPhases, TouchesSpanMatchesGetTouch) {
    Input input;
    RunFrame(input, {FingerDown(0, 1, 1), FingerDown(1, 2, 2)});
    // The size must hold before the span is indexed, as reading past its end is undefined.
    ASSERT_EQ(input.touches().size(), 2u);
    EXPECT_EQ(input.touches()[0], input.GetTouch(0));
    EXPECT_EQ(input.touches()[1], input.GetTouch(1));
}

TEST(TouchPhases, GetTouchOutOfRangeIsLoggedAndAnsweredWithACanceledTouch) {
    Input input;
    RunFrame(input, {FingerDown(0, 1, 1)});
    // Capturing starts once the frame has run, so the count below covers the two bad lookups.
    LogCapture log;
    // With one finger down the valid index is 0, so these are the nearest wrong values on either
    // side.
    for (const int index : {-1, 1}) {
        const Touch touch = input.GetTouch(index);
        EXPECT_EQ(touch.fingerId, -1);
        EXPECT_EQ(touch.phase, TouchPhase::Canceled);
    }
    // Each bad call logs its own error; repeats are not merged.
    EXPECT_EQ(log.ErrorCount(), 2u);
    EXPECT_TRUE(log.ContainsError("GetTouch(1)"));
}

}  // namespace
}  // namespace engine
