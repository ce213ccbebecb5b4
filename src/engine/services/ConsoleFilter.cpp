/*
 * Tests a log line against the switched-on levels and a case-blind substring search.
 */
#include "engine/services/ConsoleFilter.h"

#include <algorithm>

#include "engine/services/ConsoleLog.h"

namespace engine {
namespace {

// Bytes outside A to Z, those of multi-byte UTF-8 characters included, pass through unchanged.
char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool ContainsIgnoringCase(std::string_view text, std::string_view fragment) {
    const auto found = std::search(text.begin(), text.end(), fragment.begin(), fragment.end(),
                                   [](char a, char b) { return LowerAscii(a) == LowerAscii(b); });
    // An empty fragment is found at text.begin(), which equals text.end() for a blank line; the
    // second test lets blank lines match too.
    return found != text.end() || fragment.empty();
}

}  // namespace

bool ConsoleFilter::Matches(const ConsoleLogLine& line) const {
    return Shows(line.level) && ContainsIgnoringCase(line.text, text_);
}

bool ConsoleFilter::ShowsEverything() const {
    return text_.empty() && std::all_of(levels_.begin(), levels_.end(), [](bool on) { return on; });
}

}  // namespace engine
