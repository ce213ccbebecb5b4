// The application's headless loop: it stops where told, feeds scripted input to the frames it
// names, and binds the save stores to the database it was given.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/app/Application.h"
#include "support/TempDirectory.h"

namespace engine::testing {
namespace {

using ::testing::ElementsAre;

// Builds headless applications on fixture content and runs their whole loop in the test's own
// thread of control, checking the exit code, the clock and what callbacks saw. HeadlessDesc gives
// the settings the tests share, and each test adds its frame limit, input or callback before the
// description is moved into the Application. The afterFrame callback is the tests' way into a
// running loop. Each test makes its own temporary directory first, so that it outlives the
// application saving there.
ApplicationDesc HeadlessDesc(const TempDirectory& save) {
    ApplicationDesc desc;
    desc.mode = RunMode::Headless;
    desc.contentRoot = std::filesystem::path(DELVE_TEST_FIXTURES) / "app";
    desc.savePath = save.path() / "save.db";
    return desc;
}

TEST(ApplicationTest, HeadlessRunStopsAfterTheFramesAskedForWithFixedSteps) {
    TempDirectory save;
    ApplicationDesc desc = HeadlessDesc(save);
    desc.frames = 90;
    Application application(std::move(desc));
    EXPECT_EQ(application.Run(), 0);
    EXPECT_EQ(application.time().frameCount(), 90);
    // 90 frames of 1/60 s are 1.5 s, however long the run really took.
    EXPECT_NEAR(application.time().time(), 1.5, 1e-4);
}

TEST(ApplicationTest, ScriptedInputReachesTheFramesItNames) {
    TempDirectory save;
    ApplicationDesc desc = HeadlessDesc(save);
    desc.frames = 12;
    InputScript script;
    script.Tap(3, {100, 200});
    script.PressKey(7, KeyCode::Space);
    desc.inputScript = std::move(script);
    std::vector<std::int64_t> pressed;
    std::vector<std::int64_t> spaced;
    // The callback has to be set before the application exists, so it captures this pointer by
    // reference; it must be filled in before Run.
    Application* running = nullptr;
    desc.afterFrame = [&](std::int64_t frame) {
        if (running->input().GetMouseButtonDown(0)) {
            pressed.push_back(frame);
            EXPECT_EQ(running->input().mousePosition(), Vector2(100, 200));
        }
        if (running->input().GetKeyDown(KeyCode::Space)) {
            spaced.push_back(frame);
        }
    };
    Application application(std::move(desc));
    running = &application;
    application.Run();
    // Twelve frames run, so the single entry also shows that the press is not reported again on
    // later frames.
    EXPECT_THAT(pressed, ElementsAre(3));
    EXPECT_THAT(spaced, ElementsAre(7));
}

TEST(ApplicationTest, QuittingFromTheGameEndsTheLoopAfterThatFrame) {
    TempDirectory save;
    ApplicationDesc desc = HeadlessDesc(save);
    desc.frames = 1000;
    desc.afterFrame = [](std::int64_t frame) {
        if (frame == 4) {
            SceneManager::Instance().Quit();
        }
    };
    Application application(std::move(desc));
    application.Run();
    // Frame 4 is completed and counted, and the limit of 1000 is never reached.
    EXPECT_EQ(application.time().frameCount(), 4);
}

TEST(ApplicationTest, SavesGoToTheDatabaseItWasGiven) {
    TempDirectory save;
    {
        ApplicationDesc desc = HeadlessDesc(save);
        desc.frames = 2;
        desc.afterFrame = [](std::int64_t frame) {
            // Written after each frame, so the last value, 2, is the one that stays.
            KeyValueStore::Instance().Save("lastFrame", static_cast<int>(frame));
        };
        Application(std::move(desc)).Run();
    }
    // Opened only after the application is gone, so the value must come from the file; a missing
    // key would give 0.
    Database database(save.path() / "save.db");
    EXPECT_EQ(KeyValueStore(database).Load("lastFrame", 0), 2);
}

TEST(ApplicationTest, ContentWithoutScenesIsAnErrorExit) {
    TempDirectory save;
    TempDirectory content;
    content.Write("build.json", R"({"scenes": []})");
    ApplicationDesc desc = HeadlessDesc(save);
    desc.contentRoot = content.path();
    desc.frames = 5;
    LogCapture log;
    EXPECT_EQ(Application(std::move(desc)).Run(), 1);
    EXPECT_TRUE(log.ContainsError("the content lists no scenes"));
}

}  // namespace
}  // namespace engine::testing
