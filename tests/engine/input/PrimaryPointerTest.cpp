/*
 * Checks how touches drive the mouse view of Input: one finger, the primary, presses button 0 and
 * moves mousePosition, while other fingers leave both alone. PrimaryCases lists event sequences
 * with the expected button flags and position per frame, and the parameterized test plays each on
 * a new Input. Button 0 is shared with the real mouse, so it is held as long as either of them
 * holds it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InputTestEvents.h"
#include "engine/input/Input.h"

namespace engine {
namespace {

using namespace input_test;

// The flags describe button 0 only; position is the mouse position, which stays where the primary
// finger left it after it lifts.
struct PrimaryFrame {
    std::vector<RawInputEvent> events;
    bool held;
    bool down;
    bool up;
    Vector2 position;
};

struct PrimaryCase {
    std::string name;
    std::vector<PrimaryFrame> frames;
};

std::vector<PrimaryCase> PrimaryCases() {
    // A finger becomes primary only by going down while no other is. If 0 and 1 are down and 0
    // lifts, 1 does not take over, and its move to (60, 60) leaves the pointer at (10, 10); a new
    // finger 2 then becomes primary at (70, 70). A finger landing in the same frame as the lift
    // comes too early, as the old primary still counts for that frame. When mouse and finger both
    // press, releasing the mouse keeps the button held, and up shows only when the finger lifts
    // too.
    return {
        {"a finger presses button 0 and moves the pointer",
         {
             {{FingerDown(0, 10, 10)}, true, true, false, {10, 10}},
             {{FingerMove(0, 30, 40)}, true, false, false, {30, 40}},
             {{FingerUp(0, 35, 40)}, false, false, true, {35, 40}},
             {{}, false, false, false, {35, 40}},
         }},
        {"a tap within one frame shows down, then up",
         {
             {{FingerDown(5, 1, 2), FingerUp(5, 1, 2)}, true, true, false, {1, 2}},
             {{}, false, false, true, {1, 2}},
         }},
        {"a canceled finger releases button 0",
         {
             {{FingerDown(0, 1, 1)}, true, true, false, {1, 1}},
             {{FingerCancel(0, 1, 1)}, false, false, true, {1, 1}},
         }},
        {"a second finger neither presses nor moves the pointer",
         {
             {{FingerDown(0, 10, 10)}, true, true, false, {10, 10}},
             {{FingerDown(1, 90, 90)}, true, false, false, {10, 10}},
             {{FingerMove(1, 95, 95), FingerUp(1, 95, 95)}, true, false, false, {10, 10}},
             {{FingerUp(0, 10, 10)}, false, false, true, {10, 10}},
         }},
        {"a finger still down when the first lifts does not take over",
         {
             {{FingerDown(0, 10, 10), FingerDown(1, 50, 50)}, true, true, false, {10, 10}},
             {{FingerUp(0, 10, 10)}, false, false, true, {10, 10}},
             {{FingerMove(1, 60, 60)}, false, false, false, {10, 10}},
             {{FingerDown(2, 70, 70)}, true, true, false, {70, 70}},
         }},
        {"a finger that goes down as the first lifts is not primary",
         {
             {{FingerDown(0, 10, 10)}, true, true, false, {10, 10}},
             {{FingerUp(0, 10, 10), FingerDown(1, 50, 50)}, false, false, true, {10, 10}},
             {{FingerMove(1, 60, 60)}, false, false, false, {10, 10}},
         }},
        {"the mouse and a finger together press button 0 once",
         {
             {{MouseDown(1, 1)}, true, true, false, {1, 1}},
             {{FingerDown(0, 9, 9)}, true, false, false, {9, 9}},
             {{MouseUp(2, 2)}, true, false, false, {2, 2}},
             {{FingerUp(0, 9, 9)}, false, false, true, {9, 9}},
         }},
    };
}

class PrimaryPointerTest : public ::testing::TestWithParam<PrimaryCase> {};

TEST_P(PrimaryPointerTest, ButtonZeroFollowsThePrimaryFinger) {
    const PrimaryCase& test = GetParam();
    Input input;
    for (std::size_t frame = 0; frame < test.frames.size(); ++frame) {
        const PrimaryFrame& expected = test.frames[frame];
        // A tap whose down and up arrive together is spread over two frames, as mouse clicks are,
        // so some cases end with a frame that has no events.
        RunFrame(input, expected.events);
        SCOPED_TRACE("frame " + std::to_string(frame + 1));
        EXPECT_EQ(input.GetMouseButton(0), expected.held);
        EXPECT_EQ(input.GetMouseButtonDown(0), expected.down);
        EXPECT_EQ(input.GetMouseButtonUp(0), expected.up);
        EXPECT_EQ(input.mousePosition(), expected.position);
        // Extra fingers must not turn into other mouse buttons.
        EXPECT_FALSE(input.GetMouseButton(1));
    }
}

INSTANTIATE_TEST_SUITE_P(Sequences, PrimaryPointerTest, ::testing::ValuesIn(PrimaryCases()),
                         [](const auto& info) { return TestName(info.param.name); });

TEST(PrimaryPointer, AnyKeyCountsThePrimaryFinger) {
    Input input;
    // The finger counts through the button 0 it presses, so code waiting for any key also reacts
    // to a touch.
    RunFrame(input, {FingerDown(0, 0, 0)});
    EXPECT_TRUE(input.anyKeyDown());
    EXPECT_TRUE(input.anyKey());
    // Released in the same frame as the lift, not one frame later.
    RunFrame(input, {FingerUp(0, 0, 0)});
    EXPECT_FALSE(input.anyKey());
}

}  // namespace
}  // namespace engine
