/*
 * Maps SDL events to the engine's raw input events without keeping any state. TranslateEvent picks
 * the case by event type, drops what the game has no use for, and passes positions through the two
 * y-flipping helpers and keys through TranslateKey. An empty optional means there is nothing to
 * queue.
 */
#include "engine/app/SdlInput.h"

namespace engine {
namespace {

// Pixel rows run from 0 to height - 1, hence the extra 1: with a height of 960, row 0 becomes 959
// and row 959 becomes 0.
Vector2 FromWindow(int x, int y, int height) {
    return {static_cast<float>(x), static_cast<float>(height - 1 - y)};
}

// With a 540 x 960 screen, a touch at (0.5, 0.25) becomes (270, 720).
Vector2 FromTouch(float x, float y, int width, int height) {
    // Touch coordinates are normalised 0..1 with y down.
    return {x * static_cast<float>(width), (1.0f - y) * static_cast<float>(height)};
}

// SDL numbers fingers with 64-bit ids; the engine keeps small ones.
int FingerIndex(SDL_FingerID finger) {
    // Keeps the low 15 bits, so the index lies between 0 and 32767 and is never negative.
    return static_cast<int>(finger & 0x7fff);
}

}  // namespace

// Letters, digits and function keys are mapped by their offset from the first key of the range, so
// KeyCode must keep A to Z, Alpha0 to Alpha9 and F1 to F12 consecutive and in this order. SDLK_c,
// for example, is 2 past SDLK_a and gives the key 2 past A.
std::optional<KeyCode> TranslateKey(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    }
    if (key >= SDLK_0 && key <= SDLK_9) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
    }
    // SDL's function key codes carry a high marker bit; the subtraction cancels it, so F5 still
    // gives an offset of 4.
    if (key >= SDLK_F1 && key <= SDLK_F12) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
    }
    switch (key) {
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_RETURN:
            return KeyCode::Return;
        case SDLK_ESCAPE:
            return KeyCode::Escape;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_DELETE:
            return KeyCode::Delete;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_BACKQUOTE:
            return KeyCode::BackQuote;
        case SDLK_MINUS:
            return KeyCode::Minus;
        case SDLK_EQUALS:
            return KeyCode::Equals;
        case SDLK_COMMA:
            return KeyCode::Comma;
        case SDLK_PERIOD:
            return KeyCode::Period;
        case SDLK_SLASH:
            return KeyCode::Slash;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        case SDLK_LALT:
            return KeyCode::LeftAlt;
        case SDLK_RALT:
            return KeyCode::RightAlt;
        // A key without an engine counterpart gives nothing, and TranslateEvent then drops its
        // event.
        default:
            return std::nullopt;
    }
}

std::optional<RawInputEvent> TranslateEvent(const SDL_Event& event, int width, int height) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Touches also arrive as synthetic mouse events; the touch events speak for them.
            if (event.button.which == SDL_TOUCH_MOUSEID) {
                return std::nullopt;
            }
            // The engine counts left, right, middle as 0, 1, 2, while SDL puts middle before
            // right, so the numbers are mapped one by one. Other buttons, such as the side
            // buttons, become -1 and are dropped below.
            const int button = event.button.button == SDL_BUTTON_LEFT     ? 0
                               : event.button.button == SDL_BUTTON_RIGHT  ? 1
                               : event.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                          : -1;
            if (button < 0) {
                return std::nullopt;
            }
            return MouseButtonEvent{
                button, event.type == SDL_MOUSEBUTTONDOWN ? ButtonAction::Down : ButtonAction::Up,
                FromWindow(event.button.x, event.button.y, height)};
        }
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) {
                return std::nullopt;
            }
            return MouseMoveEvent{FromWindow(event.motion.x, event.motion.y, height)};
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const TouchAction action = event.type == SDL_FINGERDOWN ? TouchAction::Down
                                       : event.type == SDL_FINGERUP ? TouchAction::Up
                                                                    : TouchAction::Move;
            return TouchEvent{FingerIndex(event.tfinger.fingerId), action,
                              FromTouch(event.tfinger.x, event.tfinger.y, width, height)};
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // A held key makes SDL send repeated key-down events; only the first press and the
            // release go through.
            if (event.key.repeat != 0) {
                return std::nullopt;
            }
            // Uses the key's symbol under the current keyboard layout, not its physical position.
            const std::optional<KeyCode> key = TranslateKey(event.key.keysym.sym);
            if (!key) {
                return std::nullopt;
            }
            return KeyEvent{*key,
                            event.type == SDL_KEYDOWN ? ButtonAction::Down : ButtonAction::Up};
        }
        default:
            return std::nullopt;
    }
}

}  // namespace engine
