// Which console lines are shown: those of the levels switched on whose text contains the filter
// text, ignoring ASCII case. A default filter shows everything. A plain value the view owns.
#pragma once

#include <array>
#include <string>

#include "engine/services/ConsoleColour.h"

namespace engine {

struct ConsoleLogLine;

class ConsoleFilter {
public:
    bool Matches(const ConsoleLogLine& line) const;
    // True when no line is hidden by it.
    bool ShowsEverything() const;

    const std::string& text() const { return text_; }
    std::string& text() { return text_; }

    bool Shows(LogLevel level) const { return levels_[LevelIndex(level)]; }
    void SetShows(LogLevel level, bool shown) { levels_[LevelIndex(level)] = shown; }

private:
    std::string text_;
    std::array<bool, kConsoleLevels.size()> levels_ = [] {
        std::array<bool, kConsoleLevels.size()> all{};
        all.fill(true);
        return all;
    }();
};

}  // namespace engine
