/*
 * Feeds SDL events to a DevConsole and reads from ProcessEvent's result whether the console kept
 * each one (true) or left it to the game (false). The toggle tests run no frames, since opening
 * and closing needs only events or direct calls. The pointer tests do run ImGui frames, because
 * ImGui can tell what the mouse is over only once a window has been laid out.
 */
#include <gtest/gtest.h>

#include "ConsoleTestEvents.h"
#include "HeadlessConsoleFrames.h"
#include "engine/services/DevConsole.h"

namespace engine {
namespace {

using test::HeadlessConsoleFrames;
using test::KeyEvent;
using test::MouseButtonEvent;
using test::TextEvent;

TEST(DevConsoleToggle, TheBackquoteKeyOpensAndClosesAndNeverReachesTheGame) {
    DevConsole console;
    EXPECT_FALSE(console.IsOpen());
    EXPECT_TRUE(console.ProcessEvent(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_GRAVE)));
    EXPECT_TRUE(console.IsOpen());
    EXPECT_TRUE(console.ProcessEvent(TextEvent("`")));  // the key's character is swallowed too
    // The trailing 1 makes this a repeat of the held key: it is swallowed like the first press but
    // must not toggle, or holding the key would make the console flicker.
    EXPECT_TRUE(console.ProcessEvent(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_GRAVE, 1)));
    EXPECT_TRUE(console.IsOpen()) << "a held key toggles once";
    EXPECT_TRUE(console.ProcessEvent(TextEvent("`")));
    // The release is kept as well, so the game sees no key-up for a press it never got.
    EXPECT_TRUE(console.ProcessEvent(KeyEvent(SDL_KEYUP, SDL_SCANCODE_GRAVE)));
    EXPECT_TRUE(console.IsOpen());
    EXPECT_TRUE(console.ProcessEvent(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_GRAVE)));
    EXPECT_FALSE(console.IsOpen());
}

TEST(DevConsoleToggle, OtherKeysAndTextGoToTheGame) {
    DevConsole console;
    EXPECT_FALSE(console.ProcessEvent(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_SPACE)));
    EXPECT_FALSE(console.ProcessEvent(TextEvent(" ")));
    EXPECT_FALSE(console.ProcessEvent(KeyEvent(SDL_KEYUP, SDL_SCANCODE_SPACE)));
    // A backquote typed with another key (a layout's own key for it) is ordinary text.
    EXPECT_FALSE(console.ProcessEvent(TextEvent("`")));
    EXPECT_FALSE(console.IsOpen());
    console.Open();
    EXPECT_FALSE(console.ProcessEvent(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_R)))
        << "an open console with no text field active leaves keys to the game";
}

TEST(DevConsoleToggle, ToggleOpenAndCloseCalls) {
    DevConsole console;
    console.Toggle();
    EXPECT_TRUE(console.IsOpen());
    console.Toggle();
    EXPECT_FALSE(console.IsOpen());
    console.Open();
    console.Open();
    EXPECT_TRUE(console.IsOpen());
    console.Close();
    EXPECT_FALSE(console.IsOpen());
}

class DevConsolePointer : public testing::Test {
protected:
    // Inside the console's window, which takes the top of the screen, and below it.
    static constexpr float kOverX = HeadlessConsoleFrames::kWidth / 2.0f;
    // On the 540 by 960 display, 100 is near the top edge and kBelowY comes to 940.
    static constexpr float kOverY = 100.0f;
    static constexpr float kBelowY = HeadlessConsoleFrames::kHeight - 20.0f;

    // Must stay declared before frames, whose constructor already uses this console's ImGui
    // context.
    DevConsole console;
    HeadlessConsoleFrames frames{console};
};

TEST_F(DevConsolePointer, WantedOnlyOverTheOpenConsole) {
    HeadlessConsoleFrames::MoveMouse(kOverX, kOverY);
    frames.Run(2);
    EXPECT_FALSE(console.WantsPointer()) << "closed";
    console.Open();
    // ImGui picks the hovered window at the start of a frame from windows laid out earlier, so a
    // newly opened console needs a second frame before it counts.
    frames.Run(2);
    EXPECT_TRUE(console.WantsPointer());
    EXPECT_FALSE(console.WantsKeyboard());
    HeadlessConsoleFrames::MoveMouse(kOverX, kBelowY);
    frames.Run(2);
    EXPECT_FALSE(console.WantsPointer());
}

TEST_F(DevConsolePointer, AClickOnTheConsoleIsKeptFromTheGameUntilItsRelease) {
    console.Open();
    HeadlessConsoleFrames::MoveMouse(kOverX, kOverY);
    frames.Run(2);
    EXPECT_TRUE(console.ProcessEvent(MouseButtonEvent(SDL_MOUSEBUTTONDOWN)));
    // Closing between press and release shows that the console remembers the press it took, not
    // just whether it is open.
    console.Close();
    EXPECT_TRUE(console.ProcessEvent(MouseButtonEvent(SDL_MOUSEBUTTONUP)))
        << "the game never saw the press";
    // The kept pair is complete, so the next click goes to the game whole.
    EXPECT_FALSE(console.ProcessEvent(MouseButtonEvent(SDL_MOUSEBUTTONDOWN)));
    EXPECT_FALSE(console.ProcessEvent(MouseButtonEvent(SDL_MOUSEBUTTONUP)));
}

}  // namespace
}  // namespace engine
