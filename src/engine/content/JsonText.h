// Reading JSON content text: comments allowed, parse errors reported with line and column.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {

// Throws ContentError naming `file` and the line and column of a syntax error.
nlohmann::json ParseJsonContent(std::string_view text, const std::string& file);
// A short description of a JSON value for error messages: its kind and the start of its text.
std::string DescribeJson(const nlohmann::json& value);

}  // namespace engine
