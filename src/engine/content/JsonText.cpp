#include "engine/content/JsonText.h"

#include <fmt/format.h>

#include "engine/content/ContentError.h"

namespace engine {
namespace {

// Printing and copying a JSON value recurse once per level, so hostile input nested this deep
// would overflow the stack. Content needs about two levels per level of object hierarchy.
constexpr int kMaxNesting = 1000;

}  // namespace

nlohmann::json ParseJsonContent(std::string_view text, const std::string& file) {
    const auto limitNesting = [&file](int depth, nlohmann::json::parse_event_t event,
                                      const nlohmann::json&) {
        if (depth >= kMaxNesting && (event == nlohmann::json::parse_event_t::object_start ||
                                     event == nlohmann::json::parse_event_t::array_start)) {
            throw ContentError(file, "",
                               fmt::format("values nested deeper than {} levels", kMaxNesting));
        }
        return true;
    };
    try {
        return nlohmann::json::parse(text.begin(), text.end(), limitNesting, true, true);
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
    } catch (const nlohmann::json::out_of_range& error) {
        // A number too large for a double; the parser gives no position for it.
        const std::string what = error.what();
        throw ContentError(file, "", what.substr(what.find("] ") + 2));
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
