#include "engine/content/JsonText.h"

#include <fmt/format.h>

#include "engine/content/ContentError.h"

namespace engine {

nlohmann::json ParseJsonContent(std::string_view text, const std::string& file) {
    try {
        return nlohmann::json::parse(text.begin(), text.end(), nullptr, true, true);
    } catch (const nlohmann::json::parse_error& error) {
        // Byte offsets mean little to a designer: count lines and columns up to the error.
        const std::size_t offset = std::min<std::size_t>(error.byte, text.size());
        std::size_t line = 1;
        std::size_t column = 1;
        for (std::size_t i = 0; i + 1 < offset; ++i) {
            if (text[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        std::string what = error.what();
        const std::size_t colon = what.rfind(": ");
        if (colon != std::string::npos) {
            what = what.substr(colon + 2);
        }
        throw ContentError(file, "", fmt::format("line {}, column {}: {}", line, column, what));
    }
}

std::string DescribeJson(const nlohmann::json& value) {
    std::string text = value.dump();
    constexpr std::size_t kMaxLength = 40;
    if (text.size() > kMaxLength) {
        text = text.substr(0, kMaxLength) + "...";
    }
    return fmt::format("{} {}", value.type_name(), text);
}

}  // namespace engine
