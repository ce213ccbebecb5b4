/*
 * Checks which log lines a ConsoleFilter lets through. Each row sets the search text and the Info
 * and Error switches on a new filter, builds a line by hand and asks Matches about it. A line is
 * shown only if its level is switched on and its text contains the search text, ignoring case. The
 * last test covers ShowsEverything, which has to notice both kinds of restriction.
 */
#include <gtest/gtest.h>

#include "engine/services/ConsoleFilter.h"
#include "engine/services/ConsoleLog.h"

namespace engine {
namespace {

struct FilterCase {
    const char* filterText;
    bool showInfo;
    bool showError;
    LogLevel level;
    const char* text;
    bool shown;
};

class FilterMatches : public testing::TestWithParam<FilterCase> {};

TEST_P(FilterMatches, ByLevelAndTextIgnoringCase) {
    const FilterCase& c = GetParam();
    ConsoleFilter filter;
    filter.text() = c.filterText;
    filter.SetShows(LogLevel::Info, c.showInfo);
    filter.SetShows(LogLevel::Error, c.showError);
    ConsoleLogLine line;
    line.level = c.level;
    line.text = c.text;
    EXPECT_EQ(filter.Matches(line), c.shown);
}

// Empty search text matches any line, even an empty one. "full disk" does not match "disk full",
// so the search text is looked for as one run of characters and not word by word. The "disk" rows
// show that a text match cannot bring back a level that is switched off.
INSTANTIATE_TEST_SUITE_P(
    Lines, FilterMatches,
    testing::Values(FilterCase{"", true, true, LogLevel::Info, "anything", true},
                    FilterCase{"", true, true, LogLevel::Error, "", true},
                    FilterCase{"scene", true, true, LogLevel::Info, "loaded SCENE Level 3", true},
                    FilterCase{"SCENE", true, true, LogLevel::Info, "loaded scene", true},
                    FilterCase{"scene", true, true, LogLevel::Info, "loaded level", false},
                    FilterCase{"", false, true, LogLevel::Info, "hidden info", false},
                    FilterCase{"", false, true, LogLevel::Error, "shown error", true},
                    FilterCase{"", true, false, LogLevel::Error, "hidden error", false},
                    FilterCase{"disk", true, true, LogLevel::Error, "disk full", true},
                    FilterCase{"disk", true, false, LogLevel::Error, "disk full", false},
                    FilterCase{"full disk", true, true, LogLevel::Error, "disk full", false}));

TEST(ConsoleFilter, ShowsEverythingOnlyWhileNothingIsSwitchedOff) {
    ConsoleFilter filter;
    EXPECT_TRUE(filter.ShowsEverything());
    filter.SetShows(LogLevel::Error, false);
    EXPECT_FALSE(filter.ShowsEverything());
    // Switching the level back on leaves the text as the only possible reason for the next false.
    filter.SetShows(LogLevel::Error, true);
    filter.text() = std::string(1, 'x');
    EXPECT_FALSE(filter.ShowsEverything());
}

}  // namespace
}  // namespace engine
