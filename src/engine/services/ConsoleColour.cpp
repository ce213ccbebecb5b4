/*
 * Supplies the colour and name of each log level and takes colour markup off a message.
 * ParseColourMarkup checks the wrapper first, then hands the text between "<color=" and the first
 * '>' to ParseHexColour, which reads it digit by digit through HexDigit. A failure at any step
 * yields an empty optional, which ends in the message being returned whole, tags included.
 */
#include "engine/services/ConsoleColour.h"

namespace engine {
namespace {

constexpr std::string_view kOpenPrefix = "<color=";
constexpr std::string_view kClose = "</color>";

std::optional<int> HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return std::nullopt;
}

// "#rgb" repeats each digit ("#abc" is "#aabbcc"); "#rrggbb" is opaque.
std::optional<ConsoleColour> ParseHexColour(std::string_view hex) {
    if (hex.empty() || hex.front() != '#') {
        return std::nullopt;
    }
    hex.remove_prefix(1);
    const bool shortForm = hex.size() == 3;
    if (!shortForm && hex.size() != 6 && hex.size() != 8) {
        return std::nullopt;
    }
    // Alpha starts opaque and is overwritten only by the eight-digit form, the one case where
    // count is 4.
    std::array<float, 4> channels{0.0f, 0.0f, 0.0f, 1.0f};
    const std::size_t count = shortForm ? 3 : hex.size() / 2;
    for (std::size_t i = 0; i < count; ++i) {
        // The short form reads the same digit as high and low: the 'c' of "#fc3" gives 12 * 16 +
        // 12 = 204, so green is 0.8.
        const std::optional<int> high = HexDigit(hex[shortForm ? i : 2 * i]);
        const std::optional<int> low = HexDigit(hex[shortForm ? i : 2 * i + 1]);
        if (!high || !low) {
            return std::nullopt;
        }
        channels[i] = static_cast<float>(*high * 16 + *low) / 255.0f;
    }
    return ConsoleColour{channels[0], channels[1], channels[2], channels[3]};
}

}  // namespace

ConsoleColour LevelColour(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return {0.86f, 0.88f, 0.90f, 1.0f};
        case LogLevel::Error:
            return {1.0f, 0.36f, 0.33f, 1.0f};
    }
    // Reached only by a value outside the enumerators; gives opaque white.
    return {};
}

std::string_view LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

StyledText ParseColourMarkup(std::string_view message) {
    const StyledText plain{std::string(message), std::nullopt};
    if (!message.starts_with(kOpenPrefix) || !message.ends_with(kClose)) {
        return plain;
    }
    // The tag's '>' must come before the closing tag, which does not overlap the opening one.
    const std::size_t tagEnd = message.find('>');
    // If no '>' was found this wraps to 0, which does no harm since npos is tested before
    // textBegin is used.
    const std::size_t textBegin = tagEnd + 1;
    // In "<color=#abc</color>" the first '>' is the closing tag's own, so textBegin is 19, past 19
    // - 8 = 11, and the message stays plain. An empty text between the tags passes, with textBegin
    // equal to the limit. The subtraction cannot wrap because the message ends with kClose.
    if (tagEnd == std::string_view::npos || textBegin > message.size() - kClose.size()) {
        return plain;
    }
    const std::optional<ConsoleColour> colour =
        ParseHexColour(message.substr(kOpenPrefix.size(), tagEnd - kOpenPrefix.size()));
    if (!colour) {
        return plain;
    }
    return {std::string(message.substr(textBegin, message.size() - kClose.size() - textBegin)),
            colour};
}

}  // namespace engine
