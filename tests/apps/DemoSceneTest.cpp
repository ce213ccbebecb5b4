// The demo scene played headless with the launcher's own setup, several launches on one save
// file: the tap wins the level, and progress, money and the random seed carry across restarts.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <random>

#include "GameSetup.h"
#include "core/CommonGameplayFacade.h"
#include "core/GameProgressionDatabase.h"
#include "engine/app/Application.h"
#include "support/SaveStores.h"
#include "support/TempDirectory.h"

namespace {

struct Launch {
    std::int64_t frames = 60;
    std::optional<engine::InputScript> input = std::nullopt;
    std::optional<std::uint32_t> seed = std::nullopt;
    std::function<void(std::int64_t)> afterFrame = nullptr;
};

// One launch of the game on `save`, headless in the Demo scene; returns its exit code.
int PlayDemo(const std::filesystem::path& save, Launch launch) {
    engine::ApplicationDesc desc;
    desc.mode = engine::RunMode::Headless;
    desc.contentRoot = DELVE_CONTENT_DIR;
    desc.savePath = save;
    desc.firstScene = "Demo";
    desc.frames = launch.frames;
    desc.registerTypes = RegisterGameTypes;
    desc.inputScript = std::move(launch.input);
    desc.afterFrame = std::move(launch.afterFrame);
    engine::Application application(std::move(desc));
    InstallLaunchSteps(application.scenes(), launch.seed);
    return application.Run();
}

engine::InputScript TapAt(std::int64_t frame) {
    engine::InputScript script;
    script.TouchTap(frame, 0, {270.0f, 480.0f});
    return script;
}

class DemoSceneTest : public ::testing::Test {
protected:
    engine::testing::TempDirectory folder_;
    std::filesystem::path save_ = folder_.path() / "save.db";
};

TEST_F(DemoSceneTest, ATapWinsAndTheWinIsCountedAcrossRestarts) {
    for (int launch = 1; launch <= 2; ++launch) {
        ASSERT_EQ(PlayDemo(save_, {.input = TapAt(30)}), 0);
        engine::testing::SaveStores stores(save_);
        EXPECT_EQ(stores.keyValues().Load("PassedLevels", -1), launch);
        EXPECT_EQ(stores.keyValues().Load("CompletedLevelsPerSession", -1), 1)
            << "each launch starts its session count afresh";
    }
}

TEST_F(DemoSceneTest, WithoutATapNothingIsWon) {
    ASSERT_EQ(PlayDemo(save_, {}), 0);
    engine::testing::SaveStores stores(save_);
    EXPECT_EQ(stores.keyValues().Load("PassedLevels", 0), 0);
}

TEST_F(DemoSceneTest, MoneySurvivesARestartAsAWholeNumber) {
    PlayDemo(save_, {.frames = 5, .afterFrame = [](std::int64_t frame) {
                         if (frame == 2) {
                             Velk::Core::CommonGameplayFacade::_db()->Money.SetValue(10.5f);
                         }
                     }});
    float money = -1.0f;
    PlayDemo(save_, {.frames = 1, .afterFrame = [&](std::int64_t) {
                         money = Velk::Core::CommonGameplayFacade::_db()->Money.Value();
                     }});
    EXPECT_EQ(money, 10.0f) << "halves round to the even neighbour";
}

// The first raw number drawn after the first frame of one launch.
std::uint32_t FirstDraw(const std::filesystem::path& save, std::optional<std::uint32_t> seed = {}) {
    std::uint32_t draw = 0;
    PlayDemo(save, {.frames = 1, .seed = seed, .afterFrame = [&](std::int64_t) {
                        draw = engine::Random::Instance().NextRaw();
                    }});
    return draw;
}

TEST_F(DemoSceneTest, EachLaunchSeedsFromItsCountAndTheFirstFrame) {
    // The first launch counts 0; the second seeds with 1/60 s x 1000 x 1, truncated to 16.
    EXPECT_EQ(FirstDraw(save_), std::mt19937(0)());
    EXPECT_EQ(FirstDraw(save_), std::mt19937(16)());
    EXPECT_EQ(FirstDraw(save_, 1234u), std::mt19937(1234)()) << "a given seed wins";
    engine::testing::SaveStores stores(save_);
    EXPECT_EQ(stores.keyValues().Load("_seed", -1), 3);
}

}  // namespace
