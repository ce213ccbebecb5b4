/*
 * Routes each event by remembering which presses the console took. Press records the answer in the
 * set for that kind of input, and Release looks it up and forgets it, so a key pressed in the
 * console is released there even if the console no longer wants the keyboard by then. Motion of
 * the mouse, the wheel and text have no press to match and follow the current wishes.
 */
#include "engine/services/ConsoleEventGate.h"

#include <SDL.h>

namespace engine {

bool ConsoleEventGate::Consumes(const SDL_Event& event, bool wantsPointer, bool wantsKeyboard) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            return Press(mouseButtons_, event.button.button, wantsPointer);
        case SDL_MOUSEBUTTONUP:
            return Release(mouseButtons_, event.button.button);
        case SDL_MOUSEMOTION:
        case SDL_MOUSEWHEEL:
            return wantsPointer;
        case SDL_FINGERDOWN:
            return Press(fingers_, event.tfinger.fingerId, wantsPointer);
        case SDL_FINGERUP:
            return Release(fingers_, event.tfinger.fingerId);
        case SDL_FINGERMOTION:
            // Ignores wantsPointer: a drag stays with whoever got the finger's press.
            return fingers_.contains(event.tfinger.fingerId);
        case SDL_KEYDOWN:
            // A held key repeats: its first press decided where the repeats and release go.
            if (event.key.repeat != 0) {
                return keys_.contains(event.key.keysym.scancode);
            }
            return Press(keys_, event.key.keysym.scancode, wantsKeyboard);
        case SDL_KEYUP:
            return Release(keys_, event.key.keysym.scancode);
        case SDL_TEXTINPUT:
        case SDL_TEXTEDITING:
            return wantsKeyboard;
        default:
            return false;
    }
}

bool ConsoleEventGate::Press(std::set<std::int64_t>& held, std::int64_t which, bool consumed) {
    if (consumed) {
        held.insert(which);
    } else {
        // Drops an entry left by an earlier press whose release never arrived; otherwise this
        // press would reach the game and its release would not.
        held.erase(which);
    }
    return consumed;
}

bool ConsoleEventGate::Release(std::set<std::int64_t>& held, std::int64_t which) {
    return held.erase(which) != 0;
}

}  // namespace engine
