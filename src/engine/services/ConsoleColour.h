// The developer console's colours: one per log level, and the rich-text colour markup that game
// code wraps around a log line ("<color=#ffca3a>text</color>") to pick a colour of its own.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/Log.h"

namespace engine {

struct ConsoleColour {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    friend bool operator==(const ConsoleColour&, const ConsoleColour&) = default;
};

// Every level the log knows, in the order the console lists them.
inline constexpr std::array kConsoleLevels{LogLevel::Info, LogLevel::Error};

constexpr std::size_t LevelIndex(LogLevel level) {
    return static_cast<std::size_t>(level);
}
ConsoleColour LevelColour(LogLevel level);
std::string_view LevelName(LogLevel level);

struct StyledText {
    std::string text;
    std::optional<ConsoleColour> colour;
};

// A message wrapped whole in <color=#rgb>, <color=#rrggbb> or <color=#rrggbbaa> ... </color> comes
// back unwrapped with that colour; anything else (no markup, a colour that does not parse, a
// wrapper that does not close at the end) comes back unchanged and without a colour.
StyledText ParseColourMarkup(std::string_view message);

}  // namespace engine
