/*
 * Converts between key codes and their names through one table indexed by the enumerator's numeric
 * value. Both name functions read that table, and the validity check guards the lookup from code
 * to name.
 */
#include "engine/input/KeyCode.h"

#include <array>

namespace engine {
namespace {

// Must stay in the same order as the KeyCode enumerators, since position is the only link between
// them. A surplus name fails to compile, but a missing one leaves an empty last entry.
constexpr std::array<std::string_view, kKeyCodeCount> kNames = {
    "None",       "A",           "B",
    "C",          "D",           "E",
    "F",          "G",           "H",
    "I",          "J",           "K",
    "L",          "M",           "N",
    "O",          "P",           "Q",
    "R",          "S",           "T",
    "U",          "V",           "W",
    "X",          "Y",           "Z",
    "Alpha0",     "Alpha1",      "Alpha2",
    "Alpha3",     "Alpha4",      "Alpha5",
    "Alpha6",     "Alpha7",      "Alpha8",
    "Alpha9",     "Space",       "Return",
    "Escape",     "Backspace",   "Tab",
    "Delete",     "UpArrow",     "DownArrow",
    "LeftArrow",  "RightArrow",  "BackQuote",
    "Minus",      "Equals",      "Comma",
    "Period",     "Slash",       "F1",
    "F2",         "F3",          "F4",
    "F5",         "F6",          "F7",
    "F8",         "F9",          "F10",
    "F11",        "F12",         "LeftShift",
    "RightShift", "LeftControl", "RightControl",
    "LeftAlt",    "RightAlt",
};

}  // namespace

bool IsValidKey(KeyCode key) {
    // A negative value cast to KeyCode wraps to a huge index here, so the single upper bound
    // rejects it too.
    const auto index = static_cast<std::size_t>(key);
    return key != KeyCode::None && index < kKeyCodeCount;
}

std::string_view KeyCodeName(KeyCode key) {
    return IsValidKey(key) ? kNames[static_cast<std::size_t>(key)] : kNames[0];
}

std::optional<KeyCode> ParseKeyCode(std::string_view name) {
    // Starts at 1 so that "None" never matches.
    for (std::size_t index = 1; index < kKeyCodeCount; ++index) {
        if (kNames[index] == name) {
            return static_cast<KeyCode>(index);
        }
    }
    return std::nullopt;
}

}  // namespace engine
