// SDL events built by hand for the console's tests; SDL itself is never started.
#pragma once

#include <SDL.h>

#include <cstring>

namespace engine::test {

// A nonzero repeat marks a key-down generated by holding the key, as opposed to the first press.
inline SDL_Event KeyEvent(Uint32 type, SDL_Scancode scancode, Uint8 repeat = 0) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.scancode = scancode;
    event.key.repeat = repeat;
    return event;
}

inline SDL_Event TextEvent(const char* text) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    // Copies at most one byte less than the buffer holds, so longer text is cut, possibly inside a
    // multi-byte UTF-8 character.
    std::strncpy(event.text.text, text, sizeof(event.text.text) - 1);
    return event;
}

inline SDL_Event MouseButtonEvent(Uint32 type, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event event{};
    event.type = type;
    event.button.button = button;
    return event;
}

// The finger id is what links a touch's down, motion and up events.
inline SDL_Event FingerEvent(Uint32 type, SDL_FingerID finger) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.fingerId = finger;
    return event;
}

// For events where the type alone matters to the test, such as wheel or window events.
inline SDL_Event EventOfType(Uint32 type) {
    SDL_Event event{};
    event.type = type;
    return event;
}

}  // namespace engine::test
