/*
 * Draws a DevConsole through ImGui without a real window and judges it by the draw data.
 * HeadlessConsoleFrames runs whole frames, and the tests then count vertices or read ImGui's
 * internal state to see what was shown. Messages mostly arrive through the engine's Log, as they
 * would in the game. Some checks need more than one frame, because tab switches and scrolling take
 * effect a frame late.
 */
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <memory>
#include <stdexcept>
#include <string_view>

#include "HeadlessConsoleFrames.h"
#include "engine/base/Log.h"
#include "engine/services/DevConsole.h"
#include "engine/time/Time.h"

namespace engine {
namespace {

using test::HeadlessConsoleFrames;

ImVec4 ToImGui(const ConsoleColour& colour) {
    return {colour.r, colour.g, colour.b, colour.a};
}

class DevConsoleDraw : public testing::Test {
protected:
    void SetUp() override { Log::SetStderrEnabled(false); }
    void TearDown() override { Log::SetStderrEnabled(true); }

    // The scrolling region of the Log tab.
    static ImGuiWindow& LinesWindow() {
        // ImGui builds a child window's full name from its parent's name and its own label, so
        // only a part of it can be searched for.
        for (ImGuiWindow* window : GImGui->Windows) {
            if (std::string_view(window->Name).find("##lines") != std::string_view::npos) {
                return *window;
            }
        }
        // There is no window to refer to, so throwing fails the test with a clear reason.
        throw std::logic_error("the log lines were not drawn");
    }

    // Has to be declared before frames, which is constructed from it and is destroyed first.
    DevConsole console;
    HeadlessConsoleFrames frames{console};
};

TEST_F(DevConsoleDraw, DrawsOnlyWhileOpen) {
    Log::Info("hello");
    EXPECT_EQ(frames.Run().CmdListsCount, 0);
    console.Open();
    // ImGui's draw data is valid only until the next frame begins, so it is read before Run is
    // called again.
    const ImDrawData& open = frames.Run();
    EXPECT_GT(open.CmdListsCount, 0);
    EXPECT_GT(open.TotalVtxCount, 0);
    console.Close();
    EXPECT_EQ(frames.Run().CmdListsCount, 0);
}

TEST_F(DevConsoleDraw, LinesFromTheEnginesLogAppearInTheirColours) {
    const ImVec4 markup = ToImGui({0x12 / 255.0f, 0x34 / 255.0f, 0x56 / 255.0f, 1.0f});
    const ImVec4 error = ToImGui(LevelColour(LogLevel::Error));
    console.Open();
    Log::Info("plain start");
    // Other parts of the console may use the error colour too, so the test takes a baseline and
    // later looks for an increase. The markup colour is unusual enough to expect exactly zero.
    const int errorBefore = HeadlessConsoleFrames::VerticesOfColour(frames.Run(), error);
    EXPECT_EQ(HeadlessConsoleFrames::VerticesOfColour(frames.Run(), markup), 0);

    Log::Error("the save file is locked");
    Log::Info("<color=#123456>coloured by the game</color>");
    ASSERT_EQ(console.log().size(), 3u);
    EXPECT_EQ(console.log().line(2).text, "coloured by the game");
    const ImDrawData& drawn = frames.Run();
    EXPECT_GT(HeadlessConsoleFrames::VerticesOfColour(drawn, error), errorBefore);
    EXPECT_GT(HeadlessConsoleFrames::VerticesOfColour(drawn, markup), 0);
}

TEST_F(DevConsoleDraw, TheFilterHidesLines) {
    console.Open();
    for (int i = 0; i < 10; ++i) {
        Log::Info("enemy {} spawned", i);
    }
    const int all = HeadlessConsoleFrames::VertexCount(frames.Run());
    // Matches only the line for i = 3, as i stops at 9. With more lines, "enemy 30" would match as
    // well.
    console.filter().text() = "ENEMY 3";
    const int one = HeadlessConsoleFrames::VertexCount(frames.Run());
    console.filter().text() = "nothing like it";
    const int none = HeadlessConsoleFrames::VertexCount(frames.Run());
    // Vertex counts depend on font and layout, so only their order is compared: ten lines, one
    // line, none.
    EXPECT_LT(one, all);
    EXPECT_LT(none, one);
}

TEST_F(DevConsoleDraw, LinesAreStampedWithTheGameFrame) {
    Time time;
    time.BeginFrame(0.02f);
    time.BeginFrame(0.02f);
    Log::Info("during frame two");
    // The Time object is never handed to the console, yet the stamp has to equal its frame count.
    EXPECT_EQ(console.log().line(0).frame, time.frameCount());
    // Keeps the comparison above from passing merely because both values are zero.
    EXPECT_GT(time.frameCount(), 0);
}

TEST_F(DevConsoleDraw, FollowsTheNewestLineUnlessScrolledUp) {
    console.Open();
    for (int i = 0; i < 300; ++i) {
        Log::Info("line {}", i);
    }
    // Extra frames let the content height and the scroll position settle.
    frames.Run(3);
    ImGuiWindow& lines = LinesWindow();
    // The lines have to overflow the region. Otherwise both scroll values would be zero and the
    // next check would prove nothing.
    ASSERT_GT(lines.ScrollMax.y, 0.0f);
    EXPECT_FLOAT_EQ(lines.Scroll.y, lines.ScrollMax.y);

    Log::Info("one more");
    frames.Run(2);
    EXPECT_FLOAT_EQ(lines.Scroll.y, lines.ScrollMax.y);

    // Stands in for a user scrolling to the top. From here on, a new line must not pull the view
    // down.
    ImGui::SetScrollY(&lines, 0.0f);
    frames.Run();
    Log::Info("while reading older lines");
    frames.Run(2);
    EXPECT_FLOAT_EQ(lines.Scroll.y, 0.0f);
}

TEST_F(DevConsoleDraw, PagesAreDrawnWhenTheirTabIsShownAndGoWithTheirHandle) {
    int drawn = 0;
    // Held by pointer so that the handle can be destroyed while the console lives on.
    auto page = std::make_unique<Subscription>(console.AddPage("Watch", [&] {
        ++drawn;
        ImGui::Text("frame time");
    }));
    EXPECT_EQ(console.pageCount(), 1u);
    console.Open();
    frames.Run(2);
    EXPECT_EQ(drawn, 0) << "the Log tab is shown first";
    console.OpenTab("Watch");
    frames.Run(2);  // the tab bar takes a frame to switch
    ASSERT_GT(drawn, 0);
    const int before = drawn;
    frames.Run(2);
    // Two more frames add exactly two calls, so the page is neither skipped nor drawn twice in a
    // frame.
    EXPECT_EQ(drawn, before + 2) << "once per frame while shown";
    page.reset();
    EXPECT_EQ(console.pageCount(), 0u);
    frames.Run(2);
    EXPECT_EQ(drawn, before + 2);
}

// Uses no fixture because the console itself has to be destroyed midway.
TEST(DevConsolePages, AHandleThatOutlivesTheConsoleIsHarmless) {
    auto console = std::make_unique<DevConsole>();
    Subscription page = console->AddPage("Cheats", [] {});
    console.reset();
    EXPECT_FALSE(page.IsActive());
    page.Reset();
}

TEST_F(DevConsoleDraw, APageThatThrowsIsShownAsFailedAndTheFrameStaysWhole) {
    int attempts = 0;
    Subscription page = console.AddPage("Broken", [&] {
        ++attempts;
        // The page leaves an ID, a style colour and a child window open when it throws. The
        // console has to unwind all three, or the rest of the frame would be drawn inside them.
        ImGui::PushID("left open");
        ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0, 1, 0, 1));
        ImGui::BeginChild("inner");
        throw std::runtime_error("no data yet");
    });
    LogCapture capture;
    // Open is never called here, so OpenTab has to open the console as well as choose the tab.
    console.OpenTab("Broken");
    frames.Run(2);
    // Two frames ran but the page was called once: the first failure already stops further calls.
    EXPECT_EQ(attempts, 1);
    EXPECT_TRUE(capture.ContainsError("\"Broken\" failed: no data yet"));
    // Both stacks are empty between frames only if every push and begin was matched.
    EXPECT_EQ(GImGui->CurrentWindowStack.Size, 0);
    EXPECT_EQ(GImGui->ColorStack.Size, 0);

    const ImDrawData& failed = frames.Run(3);
    EXPECT_GT(failed.CmdListsCount, 0) << "the console still draws, with the failure shown";
    EXPECT_EQ(attempts, 1) << "a failed page is not run again every frame";
    // Five frames after the tab was opened there is still a single error, so a broken page cannot
    // flood the log.
    EXPECT_EQ(capture.ErrorCount(), 1u);
}

}  // namespace
}  // namespace engine
