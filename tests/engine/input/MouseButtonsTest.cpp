/*
 * Plays mouse events into Input frame by frame and checks button state and pointer position
 * together, since both come from one ordered queue. A button changes at most once per frame, so a
 * second change of the same button is held back, and a move queued behind it is not applied early.
 * ButtonCases holds the sequences, each run on a new Input; the single tests cover several buttons
 * at once, untracked buttons and the moment when queued events take effect.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InputTestEvents.h"
#include "engine/input/Input.h"

namespace engine {
namespace {

using namespace input_test;

// position is where the pointer stands after the events applied in this frame, which can lag
// behind the last queued event.
struct ButtonFrame {
    std::vector<RawInputEvent> events;
    bool held;
    bool down;
    bool up;
    Vector2 position;
};

struct ButtonCase {
    std::string name;
    int button;
    std::vector<ButtonFrame> frames;
};

std::vector<ButtonCase> ButtonCases() {
    // The flags read held, down, up. Take down at (1, 1), up at (1, 1) and down at (5, 5), all
    // queued in frame 1: frame 1 applies the first press, frame 2 the release, still at (1, 1),
    // and only frame 3 the second press, which moves the pointer to (5, 5). Ignored presses and
    // releases still move the pointer: a release without a press at (7, 8) leaves all flags false
    // but the position at (7, 8).
    return {
        {"press, hold and release over frames",
         0,
         {
             {{MouseDown(10, 20)}, true, true, false, {10, 20}},
             {{}, true, false, false, {10, 20}},
             {{MouseMove(15, 25)}, true, false, false, {15, 25}},
             {{MouseUp(30, 40)}, false, false, true, {30, 40}},
             {{}, false, false, false, {30, 40}},
         }},
        {"press and release in one frame show in two frames",
         0,
         {
             {{MouseDown(1, 1), MouseMove(2, 2), MouseUp(3, 3)}, true, true, false, {2, 2}},
             {{}, false, false, true, {3, 3}},
             {{}, false, false, false, {3, 3}},
         }},
        {"press, release and press in one frame take three frames",
         0,
         {
             {{MouseDown(1, 1), MouseUp(1, 1), MouseDown(5, 5)}, true, true, false, {1, 1}},
             {{}, false, false, true, {1, 1}},
             {{}, true, true, false, {5, 5}},
             {{}, true, false, false, {5, 5}},
         }},
        {"events after a waiting release keep their order",
         0,
         {
             {{MouseDown(1, 1), MouseUp(2, 2)}, true, true, false, {1, 1}},
             {{MouseMove(9, 9)}, false, false, true, {9, 9}},
         }},
        {"release while held and press again in one frame",
         0,
         {
             {{MouseDown(0, 0)}, true, true, false, {0, 0}},
             {{MouseUp(0, 0), MouseDown(4, 4)}, false, false, true, {0, 0}},
             {{}, true, true, false, {4, 4}},
         }},
        {"release without a press is ignored",
         0,
         {
             {{MouseUp(7, 8)}, false, false, false, {7, 8}},
             {{}, false, false, false, {7, 8}},
         }},
        {"second press while held changes nothing",
         0,
         {
             {{MouseDown(0, 0)}, true, true, false, {0, 0}},
             {{MouseDown(3, 3)}, true, false, false, {3, 3}},
             {{MouseUp(3, 3)}, false, false, true, {3, 3}},
         }},
        {"right button",
         1,
         {
             {{MouseDown(0, 0, 1), MouseUp(0, 0, 1)}, true, true, false, {0, 0}},
             {{}, false, false, true, {0, 0}},
         }},
        {"middle button",
         2,
         {
             {{MouseDown(0, 0, 2)}, true, true, false, {0, 0}},
             {{MouseUp(0, 0, 2)}, false, false, true, {0, 0}},
         }},
    };
}

class MouseButtonsTest : public ::testing::TestWithParam<ButtonCase> {};

TEST_P(MouseButtonsTest, PerFrameState) {
    const ButtonCase& test = GetParam();
    Input input;
    for (std::size_t frame = 0; frame < test.frames.size(); ++frame) {
        const ButtonFrame& expected = test.frames[frame];
        RunFrame(input, expected.events);
        SCOPED_TRACE("frame " + std::to_string(frame + 1));
        EXPECT_EQ(input.GetMouseButton(test.button), expected.held);
        EXPECT_EQ(input.GetMouseButtonDown(test.button), expected.down);
        EXPECT_EQ(input.GetMouseButtonUp(test.button), expected.up);
        EXPECT_EQ(input.mousePosition(), expected.position);
        // The remaining tracked buttons must stay idle in all three flags, so an event credited to
        // the wrong button fails here.
        for (int other = 0; other < Input::kMouseButtonCount; ++other) {
            if (other != test.button) {
                EXPECT_FALSE(input.GetMouseButton(other) || input.GetMouseButtonDown(other) ||
                             input.GetMouseButtonUp(other))
                    << "button " << other;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sequences, MouseButtonsTest, ::testing::ValuesIn(ButtonCases()),
                         [](const auto& info) { return TestName(info.param.name); });

TEST(MouseButtons, ButtonsChangeIndependentlyWithinAFrame) {
    Input input;
    // The limit of one change per frame applies to each button separately, so both presses show at
    // once.
    RunFrame(input, {MouseDown(0, 0, 0), MouseDown(0, 0, 1)});
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    EXPECT_TRUE(input.GetMouseButtonDown(1));
    // Button 0 gets no event in this frame and must stay held while button 1 is released.
    RunFrame(input, {MouseUp(0, 0, 1)});
    EXPECT_TRUE(input.GetMouseButton(0));
    EXPECT_TRUE(input.GetMouseButtonUp(1));
}

TEST(MouseButtons, ButtonsOutsideTheTrackedOnesAreNeverHeld) {
    Input input;
    // Both ids lie just outside the tracked range, one past the middle button and one below the
    // left. Their events must not be recorded under another button.
    RunFrame(input, {MouseDown(5, 6, 3), MouseDown(5, 6, -1)});
    for (const int button : {-1, 3, 100}) {
        EXPECT_FALSE(input.GetMouseButton(button));
        EXPECT_FALSE(input.GetMouseButtonDown(button));
        EXPECT_FALSE(input.GetMouseButtonUp(button));
    }
    // A press that was dropped must not count towards anyKey either.
    EXPECT_FALSE(input.anyKey());
}

TEST(MouseButtons, EventsQueuedAfterBeginFrameWaitForTheNextFrame) {
    Input input;
    input.BeginFrame();
    // Queueing changes no state on its own; the press becomes visible when the next BeginFrame
    // applies it.
    input.QueueEvent(MouseDown(1, 2));
    EXPECT_FALSE(input.GetMouseButton(0));
    input.BeginFrame();
    EXPECT_TRUE(input.GetMouseButtonDown(0));
}

TEST(MouseButtons, AnyKeyCountsMouseButtons) {
    Input input;
    RunFrame(input, {MouseDown(0, 0, 1)});
    EXPECT_TRUE(input.anyKeyDown());
    // With no new events the press is no longer new, but the button still counts as held.
    RunFrame(input, {});
    EXPECT_TRUE(input.anyKey());
    EXPECT_FALSE(input.anyKeyDown());
    RunFrame(input, {MouseUp(0, 0, 1)});
    EXPECT_FALSE(input.anyKey());
}

}  // namespace
}  // namespace engine
