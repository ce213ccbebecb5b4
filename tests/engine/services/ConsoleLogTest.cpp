/*
 * Checks the bounded store of console lines: how it drops, splits, colours, stamps and exports
 * them. Most tests call Append directly and read the lines back, oldest first. The last one goes
 * through the engine's Log instead, which a ConsoleLog listens to from construction until
 * destruction. The fixture switches off stderr output around each test.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/services/ConsoleLog.h"

namespace engine {
namespace {

class ConsoleLogTest : public testing::Test {
protected:
    void SetUp() override { Log::SetStderrEnabled(false); }
    // The stderr switch is global to Log, so it has to be turned back on for tests outside this
    // fixture.
    void TearDown() override { Log::SetStderrEnabled(true); }

    // Index 0 is the oldest line still kept, so the result reads in the order of arrival.
    static std::vector<std::string> Texts(const ConsoleLog& log) {
        std::vector<std::string> texts;
        for (std::size_t i = 0; i < log.size(); ++i) {
            texts.push_back(log.line(i).text);
        }
        return texts;
    }
};

TEST_F(ConsoleLogTest, KeepsTheNewestLinesAndDropsTheOldest) {
    ConsoleLog log(3);
    for (int i = 1; i <= 7; ++i) {
        log.Append(LogLevel::Info, "line " + std::to_string(i));
    }
    // Seven lines into three slots leave 5, 6 and 7, and the other four are counted as dropped.
    EXPECT_EQ(Texts(log), (std::vector<std::string>{"line 5", "line 6", "line 7"}));
    EXPECT_EQ(log.droppedCount(), 4u);
    EXPECT_EQ(log.capacity(), 3u);
}

TEST_F(ConsoleLogTest, ACapacityOfZeroStillKeepsTheLastLine) {
    // A capacity of zero has to behave like one, so that the latest line still has a slot.
    ConsoleLog log(0);
    log.Append(LogLevel::Info, "a");
    log.Append(LogLevel::Info, "b");
    EXPECT_EQ(Texts(log), std::vector<std::string>{"b"});
}

TEST_F(ConsoleLogTest, ClearEmptiesAndTheRingFillsAgainInOrder) {
    ConsoleLog log(2);
    // Three lines into two slots make the ring wrap before it is cleared. If Clear left a stale
    // start position, the refill below could come out in the wrong order.
    for (const char* text : {"a", "b", "c"}) {
        log.Append(LogLevel::Info, text);
    }
    log.Clear();
    EXPECT_EQ(log.size(), 0u);
    EXPECT_EQ(log.droppedCount(), 0u);
    EXPECT_EQ(log.Text(), "");
    for (const char* text : {"d", "e", "f"}) {
        log.Append(LogLevel::Info, text);
    }
    EXPECT_EQ(Texts(log), (std::vector<std::string>{"e", "f"}));
}

TEST_F(ConsoleLogTest, SplitsMessagesIntoLinesWithoutATrailingBlankOne) {
    ConsoleLog log(10);
    // The empty line between the two newlines is kept, while the final newline adds no fourth
    // line. Every piece inherits the level of the message.
    log.Append(LogLevel::Error, "first\n\nthird\n");
    EXPECT_EQ(Texts(log), (std::vector<std::string>{"first", "", "third"}));
    for (std::size_t i = 0; i < log.size(); ++i) {
        EXPECT_EQ(log.line(i).level, LogLevel::Error);
    }
}

TEST_F(ConsoleLogTest, LevelsKeepTheirColoursAndMarkupPicksItsOwn) {
    ConsoleLog log(10);
    log.Append(LogLevel::Info, "fine");
    log.Append(LogLevel::Error, "broken");
    log.Append(LogLevel::Error, "<color=#00ff00>green error</color>");
    EXPECT_EQ(log.line(0).colour, LevelColour(LogLevel::Info));
    EXPECT_EQ(log.line(1).colour, LevelColour(LogLevel::Error));
    EXPECT_EQ(log.line(2).text, "green error");
    // The extra parentheses keep the commas in the braces from being read as further macro
    // arguments.
    EXPECT_EQ(log.line(2).colour, (ConsoleColour{0.0f, 1.0f, 0.0f, 1.0f}));
    EXPECT_EQ(log.line(2).level, LogLevel::Error);  // still filtered as an error
}

TEST_F(ConsoleLogTest, StampsLinesWithTheFrameOfTheSource) {
    std::int64_t frame = 41;
    // The lambda captures frame by reference and is asked at each Append, so the change to 42
    // affects only the second line.
    ConsoleLog stamped(10, [&] { return frame; });
    ConsoleLog unstamped(10);
    stamped.Append(LogLevel::Info, "a");
    frame = 42;
    stamped.Append(LogLevel::Info, "b");
    unstamped.Append(LogLevel::Info, "c");
    EXPECT_EQ(stamped.line(0).frame, 41);
    EXPECT_EQ(stamped.line(1).frame, 42);
    // Without a frame source, lines carry -1.
    EXPECT_EQ(unstamped.line(0).frame, -1);
}

TEST_F(ConsoleLogTest, TextCopiesWhatTheFilterShows) {
    std::int64_t frame = 7;
    ConsoleLog log(10, [&] { return frame; });
    log.Append(LogLevel::Info, "loaded Level 1");
    frame = 8;
    log.Append(LogLevel::Error, "missing Level 2");
    // Each exported line starts with its frame in brackets and ends with a newline. Errors get a
    // prefix, Info lines do not.
    EXPECT_EQ(log.Text(), "[7] loaded Level 1\n[8] error: missing Level 2\n");
    ConsoleFilter errorsOnly;
    errorsOnly.SetShows(LogLevel::Info, false);
    EXPECT_EQ(log.Text(errorsOnly), "[8] error: missing Level 2\n");
    ConsoleFilter byText;
    byText.text() = "LOADED";
    EXPECT_EQ(log.Text(byText), "[7] loaded Level 1\n");
}

TEST_F(ConsoleLogTest, ReceivesTheEnginesLogWhileItLives) {
    // Held by pointer so that the test can destroy the log midway and then write to Log again.
    auto log = std::make_unique<ConsoleLog>(10);
    Log::Info("window {}x{}", 540, 960);
    Log::Error("no content");
    ASSERT_EQ(log->size(), 2u);
    EXPECT_EQ(log->line(0).text, "window 540x960");
    EXPECT_EQ(log->line(0).level, LogLevel::Info);
    EXPECT_EQ(log->line(1).level, LogLevel::Error);
    log.reset();
    // Started only after the console log is gone, to show that the message still reaches the
    // remaining listeners.
    LogCapture capture;
    Log::Info("after the console went");  // would write into freed memory if the sink stayed
    EXPECT_TRUE(capture.Contains("after the console went"));
}

}  // namespace
}  // namespace engine
