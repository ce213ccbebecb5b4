// The demo scene played headless by the launcher's own setup, twice on one save file: the tap
// wins the level and the progress survives the restart.
#include <gtest/gtest.h>

#include <random>

#include "GameSetup.h"
#include "core/CommonGameplayFacade.h"
#include "core/GameProgressionDatabase.h"
#include "engine/app/Application.h"
#include "support/SaveStores.h"
#include "support/TempDirectory.h"

namespace {

int PlayDemoOnce(const std::filesystem::path& save) {
    engine::ApplicationDesc desc;
    desc.mode = engine::RunMode::Headless;
    desc.contentRoot = DELVE_CONTENT_DIR;
    desc.savePath = save;
    desc.firstScene = "Demo";
    desc.frames = 60;
    desc.registerTypes = RegisterGameTypes;
    engine::InputScript script;
    script.TouchTap(30, 0, {270.0f, 480.0f});
    desc.inputScript = std::move(script);
    engine::Application application(std::move(desc));
    InstallLaunchSteps(application.scenes());
    return application.Run();
}

TEST(DemoSceneTest, ATapWinsAndTheWinIsCountedAcrossRestarts) {
    engine::testing::TempDirectory folder;
    const auto save = folder.path() / "save.db";
    for (int launch = 1; launch <= 2; ++launch) {
        ASSERT_EQ(PlayDemoOnce(save), 0);
        engine::testing::SaveStores stores(save);
        EXPECT_EQ(stores.keyValues().Load("PassedLevels", -1), launch);
        EXPECT_EQ(stores.keyValues().Load("CompletedLevelsPerSession", -1), 1)
            << "each launch starts its session count afresh";
    }
}

TEST(DemoSceneTest, WithoutATapNothingIsWon) {
    engine::testing::TempDirectory folder;
    engine::ApplicationDesc desc;
    desc.mode = engine::RunMode::Headless;
    desc.contentRoot = DELVE_CONTENT_DIR;
    desc.savePath = folder.path() / "save.db";
    desc.firstScene = "Demo";
    desc.frames = 60;
    desc.registerTypes = RegisterGameTypes;
    engine::Application application(std::move(desc));
    ASSERT_EQ(application.Run(), 0);
    engine::testing::SaveStores stores(folder.path() / "save.db");
    EXPECT_EQ(stores.keyValues().Load("PassedLevels", 0), 0);
}

}  // namespace

namespace {

// The first raw number drawn after the first frame of one headless launch on `save`.
std::uint32_t FirstDrawOfALaunch(const std::filesystem::path& save,
                                 std::optional<std::uint32_t> seed = std::nullopt) {
    engine::ApplicationDesc desc;
    desc.mode = engine::RunMode::Headless;
    desc.contentRoot = DELVE_CONTENT_DIR;
    desc.savePath = save;
    desc.firstScene = "Demo";
    desc.frames = 1;
    desc.registerTypes = RegisterGameTypes;
    std::uint32_t draw = 0;
    desc.afterFrame = [&](std::int64_t) { draw = engine::Random::Instance().NextRaw(); };
    engine::Application application(std::move(desc));
    InstallLaunchSteps(application.scenes(), seed);
    application.Run();
    return draw;
}

TEST(LaunchSeedTest, EachLaunchSeedsFromItsCountAndTheFirstFrame) {
    engine::testing::TempDirectory folder;
    const auto save = folder.path() / "save.db";
    // The first launch counts 0; the second seeds with 1/60 s x 1000 x 1, truncated to 16.
    EXPECT_EQ(FirstDrawOfALaunch(save), std::mt19937(0)());
    EXPECT_EQ(FirstDrawOfALaunch(save), std::mt19937(16)());
    EXPECT_EQ(FirstDrawOfALaunch(save, 1234u), std::mt19937(1234)()) << "a given seed wins";
    engine::testing::SaveStores stores(save);
    EXPECT_EQ(stores.keyValues().Load("_seed", -1), 3);
}

}  // namespace

namespace {

// Runs the demo for a few frames, calling `atFrame` after each one.
void PlayDemo(const std::filesystem::path& save, std::function<void(std::int64_t)> atFrame) {
    engine::ApplicationDesc desc;
    desc.mode = engine::RunMode::Headless;
    desc.contentRoot = DELVE_CONTENT_DIR;
    desc.savePath = save;
    desc.firstScene = "Demo";
    desc.frames = 5;
    desc.registerTypes = RegisterGameTypes;
    desc.afterFrame = std::move(atFrame);
    engine::Application application(std::move(desc));
    InstallLaunchSteps(application.scenes());
    application.Run();
}

TEST(DemoSceneTest, MoneySurvivesARestartAsAWholeNumber) {
    engine::testing::TempDirectory folder;
    const auto save = folder.path() / "save.db";
    PlayDemo(save, [](std::int64_t frame) {
        if (frame == 2) {
            Velk::Core::CommonGameplayFacade::_db()->Money.SetValue(10.5f);
        }
    });
    float money = -1.0f;
    PlayDemo(save, [&](std::int64_t frame) {
        if (frame == 1) {
            money = Velk::Core::CommonGameplayFacade::_db()->Money.Value();
        }
    });
    EXPECT_EQ(money, 10.0f) << "halves round to the even neighbour";
}

}  // namespace
