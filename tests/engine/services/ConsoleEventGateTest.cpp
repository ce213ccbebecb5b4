/*
 * Checks which SDL events the console keeps from the game. Consumes takes an event and two flags,
 * whether the console wants the pointer and whether it wants the keyboard, and returns true when
 * the game must not see the event. The table asks a fresh gate about single events. The later
 * tests feed one gate a sequence, because it remembers where a button, finger or key went down and
 * lets that outweigh the current flags.
 */
#include <gtest/gtest.h>

#include "ConsoleTestEvents.h"
#include "engine/services/ConsoleEventGate.h"

namespace engine {
namespace {

using test::EventOfType;
using test::FingerEvent;
using test::KeyEvent;
using test::MouseButtonEvent;

struct StandaloneCase {
    // Used as the test's name by the lambda that ends the instantiation, so it has to be unique
    // and without spaces.
    const char* name;
    SDL_Event event;
    bool wantsPointer;
    bool wantsKeyboard;
    bool consumed;
};

class GateStandalone : public testing::TestWithParam<StandaloneCase> {};

TEST_P(GateStandalone, KeepsWhatTheConsoleWants) {
    // A new gate for each row means that no earlier press can influence the answer.
    ConsoleEventGate gate;
    const StandaloneCase& c = GetParam();
    EXPECT_EQ(gate.Consumes(c.event, c.wantsPointer, c.wantsKeyboard), c.consumed);
}

// Several rows set the flag for the other kind of input, to show that it has no say: a key is not
// consumed merely because the pointer is wanted. Releases and repeats with no remembered press go
// to the game even with both flags set, as does a window event.
INSTANTIATE_TEST_SUITE_P(
    Events, GateStandalone,
    testing::Values(
        StandaloneCase{"PressOverConsole", MouseButtonEvent(SDL_MOUSEBUTTONDOWN), true, false,
                       true},
        StandaloneCase{"PressOverGame", MouseButtonEvent(SDL_MOUSEBUTTONDOWN), false, true, false},
        StandaloneCase{"MotionOverConsole", EventOfType(SDL_MOUSEMOTION), true, false, true},
        StandaloneCase{"WheelOverGame", EventOfType(SDL_MOUSEWHEEL), false, true, false},
        StandaloneCase{"FingerOverConsole", FingerEvent(SDL_FINGERDOWN, 3), true, false, true},
        StandaloneCase{"KeyWhileTyping", KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_A), false, true, true},
        StandaloneCase{"KeyWhileNotTyping", KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_A), true, false,
                       false},
        StandaloneCase{"TextWhileTyping", EventOfType(SDL_TEXTINPUT), false, true, true},
        StandaloneCase{"TextWhileNotTyping", EventOfType(SDL_TEXTINPUT), true, false, false},
        StandaloneCase{"ReleaseWithoutPress", MouseButtonEvent(SDL_MOUSEBUTTONUP), true, true,
                       false},
        StandaloneCase{"KeyUpWithoutPress", KeyEvent(SDL_KEYUP, SDL_SCANCODE_A), true, true, false},
        StandaloneCase{"RepeatOfAKeyTheGameHas", KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_A, 1), true,
                       true, false},
        StandaloneCase{"WindowEvent", EventOfType(SDL_WINDOWEVENT), true, true, false}),
    [](const testing::TestParamInfo<StandaloneCase>& info) { return info.param.name; });

TEST(ConsoleEventGate, AReleaseGoesWhereItsPressWent) {
    ConsoleEventGate gate;
    // Pressed over the game, released over the console: the game must see the release.
    EXPECT_FALSE(gate.Consumes(MouseButtonEvent(SDL_MOUSEBUTTONDOWN), false, false));
    // Both flags now favour the console, so only the remembered press can make this false.
    EXPECT_FALSE(gate.Consumes(MouseButtonEvent(SDL_MOUSEBUTTONUP), true, true));
    // Pressed over the console, released over the game: the game never saw the press.
    EXPECT_TRUE(gate.Consumes(MouseButtonEvent(SDL_MOUSEBUTTONDOWN), true, false));
    // The flags are reversed here. Passing this release on would give the game a button-up with no
    // button-down.
    EXPECT_TRUE(gate.Consumes(MouseButtonEvent(SDL_MOUSEBUTTONUP), false, false));
    // Each button is followed on its own.
    EXPECT_TRUE(gate.Consumes(MouseButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT), true, false));
    // The right button goes to the game while the left is still held by the console, so one shared
    // "pressed" state could not satisfy the two releases below.
    EXPECT_FALSE(
        gate.Consumes(MouseButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT), false, false));
    EXPECT_FALSE(gate.Consumes(MouseButtonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT), true, true));
    EXPECT_TRUE(gate.Consumes(MouseButtonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT), false, false));
}

TEST(ConsoleEventGate, AFingerAndAKeyStayWithWhereTheyWentDown) {
    ConsoleEventGate gate;
    EXPECT_TRUE(gate.Consumes(FingerEvent(SDL_FINGERDOWN, 1), true, false));
    EXPECT_FALSE(gate.Consumes(FingerEvent(SDL_FINGERDOWN, 2), false, false));
    // Motion follows the owner of the finger: finger 1 stays with the console and finger 2 with
    // the game, although the flags say the opposite.
    EXPECT_TRUE(gate.Consumes(FingerEvent(SDL_FINGERMOTION, 1), false, false));
    EXPECT_FALSE(gate.Consumes(FingerEvent(SDL_FINGERMOTION, 2), true, false));
    EXPECT_FALSE(gate.Consumes(FingerEvent(SDL_FINGERUP, 2), true, false));
    EXPECT_TRUE(gate.Consumes(FingerEvent(SDL_FINGERUP, 1), false, false));

    EXPECT_TRUE(gate.Consumes(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_W), false, true));
    // A repeat is not a new press. It stays with the console even though the keyboard is no longer
    // wanted.
    EXPECT_TRUE(gate.Consumes(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_W, 1), false, false));
    EXPECT_TRUE(gate.Consumes(KeyEvent(SDL_KEYUP, SDL_SCANCODE_W), false, false));
    // The first key-up ended the console's hold on W, so a second one has no press to follow and
    // goes to the game.
    EXPECT_FALSE(gate.Consumes(KeyEvent(SDL_KEYUP, SDL_SCANCODE_W), false, true));
}

}  // namespace
}  // namespace engine
