/*
 * Plays lists of key events into Input frame by frame and compares the held, down and up state
 * after each frame. KeyCases supplies the sequences and KeysTest runs each on a fresh Input, so no
 * state passes from one case to the next. The rule behind the expectations is that a key changes
 * at most once per frame; a second change of the same key waits for the following frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InputTestEvents.h"
#include "engine/input/Input.h"

namespace engine {
namespace {

using namespace input_test;

// down and up are true only in the frame where the change shows, while held lasts from the press
// until the release shows.
struct KeyState {
    KeyCode key;
    bool held;
    bool down;
    bool up;
};

// Only the keys listed here are checked after the events are applied; a key left out is not
// asserted to be idle.
struct KeyFrame {
    std::vector<RawInputEvent> events;
    std::vector<KeyState> keys;
};

struct KeyCase {
    std::string name;
    std::vector<KeyFrame> frames;
};

std::vector<KeyCase> KeyCases() {
    constexpr auto kSpace = KeyCode::Space;
    constexpr auto kA = KeyCode::A;
    // The flags read held, down, up. With KeyDown and KeyUp of Space queued together, frame 1
    // gives true, true, false and keeps the release back; frame 2, with no new events, gives
    // false, false, true. The wait is per key: a Space press queued behind A's waiting release
    // still shows in frame 1.
    return {
        {"press, hold and release",
         {
             {{KeyDown(kSpace)}, {{kSpace, true, true, false}, {kA, false, false, false}}},
             {{}, {{kSpace, true, false, false}}},
             {{KeyUp(kSpace)}, {{kSpace, false, false, true}}},
             {{}, {{kSpace, false, false, false}}},
         }},
        {"press and release in one frame show in two frames",
         {
             {{KeyDown(kSpace), KeyUp(kSpace)}, {{kSpace, true, true, false}}},
             {{}, {{kSpace, false, false, true}}},
             {{}, {{kSpace, false, false, false}}},
         }},
        {"a waiting key does not hold up other keys",
         {
             {{KeyDown(kA), KeyUp(kA), KeyDown(kSpace)},
              {{kA, true, true, false}, {kSpace, true, true, false}}},
             {{KeyUp(kSpace)}, {{kA, false, false, true}, {kSpace, false, false, true}}},
         }},
        {"release without a press is ignored",
         {
             {{KeyUp(kA)}, {{kA, false, false, false}}},
         }},
        {"repeated downs while held change nothing",
         {
             {{KeyDown(kA)}, {{kA, true, true, false}}},
             {{KeyDown(kA), KeyDown(kA)}, {{kA, true, false, false}}},
         }},
        {"codes that are not keys are ignored",
         {
             {{KeyDown(KeyCode::None), KeyDown(KeyCode::Count), KeyDown(static_cast<KeyCode>(-3))},
              {{KeyCode::None, false, false, false}, {KeyCode::Count, false, false, false}}},
         }},
    };
}

class KeysTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeysTest, PerFrameState) {
    const KeyCase& test = GetParam();
    Input input;
    for (std::size_t frame = 0; frame < test.frames.size(); ++frame) {
        RunFrame(input, test.frames[frame].events);
        for (const KeyState& expected : test.frames[frame].keys) {
            // Frames are numbered from 1 in failure messages, so they match the position in the
            // case's list.
            SCOPED_TRACE("frame " + std::to_string(frame + 1) + " key " +
                         std::string(KeyCodeName(expected.key)));
            EXPECT_EQ(input.GetKey(expected.key), expected.held);
            EXPECT_EQ(input.GetKeyDown(expected.key), expected.down);
            EXPECT_EQ(input.GetKeyUp(expected.key), expected.up);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sequences, KeysTest, ::testing::ValuesIn(KeyCases()),
                         [](const auto& info) { return TestName(info.param.name); });

TEST(Keys, AnyKeyCountsKeys) {
    Input input;
    RunFrame(input, {KeyDown(KeyCode::F12)});
    EXPECT_TRUE(input.anyKeyDown());
    // An empty frame ends the down state but not the hold, which separates anyKeyDown from anyKey.
    RunFrame(input, {});
    EXPECT_TRUE(input.anyKey());
    EXPECT_FALSE(input.anyKeyDown());
    RunFrame(input, {KeyUp(KeyCode::F12)});
    EXPECT_FALSE(input.anyKey());
}

}  // namespace
}  // namespace engine
