// The keys the game and its developer tools read. The platform layer maps its own key codes onto
// these; keys it cannot map are not reported. Names are used by scripted input in content.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace engine {

enum class KeyCode {
    None,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    Space,
    Return,
    Escape,
    Backspace,
    Tab,
    Delete,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    BackQuote,
    Minus,
    Equals,
    Comma,
    Period,
    Slash,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
    Count,  // number of codes above, not a key
};

inline constexpr std::size_t kKeyCodeCount = static_cast<std::size_t>(KeyCode::Count);

// A real key: neither None nor Count nor a value cast from outside the list.
bool IsValidKey(KeyCode key);
// The enumerator's name ("Space", "F1", "Alpha0"); "None" for anything that is not a key.
std::string_view KeyCodeName(KeyCode key);
// The key with that exact name; nothing for unknown names and for "None".
std::optional<KeyCode> ParseKeyCode(std::string_view name);

}  // namespace engine
