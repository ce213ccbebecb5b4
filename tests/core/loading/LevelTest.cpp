/*
 * Checks how a level is identified by its scene name, how it is recorded as the last one played
 * and how its win reward is computed. Name parsing and the reward table are tested as plain calls
 * over case tables, while the rest loads fixture scenes into a UI world and asks the facade for
 * the current level. In those tests progress has to be saved before the reward is read, and a step
 * has to run before the record is checked.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/WinReward.h"
#include "core/loading/Level.h"
#include "core/loading/LoadingFacade.h"
#include "core/loading/LoadingTypes.h"
#include "ui/VelkUiWorld.h"

namespace Velk::Core {
namespace {

using Testing::VelkUiWorld;

struct SceneNameCase {
    const char* name;
    int number;
};

class SceneNumbers : public ::testing::TestWithParam<SceneNameCase> {};

TEST_P(SceneNumbers, AreReadFromTheEndOfTheName) {
    EXPECT_EQ(Level::SceneNumberOf(GetParam().name), GetParam().number) << GetParam().name;
}

// Only digits at the very end count, so "Mine_Cave_7" gives 7 and "Level_1b" gives -1. An empty
// name and a number too large for an int also give -1.
INSTANTIATE_TEST_SUITE_P(Level, SceneNumbers,
                         ::testing::Values(SceneNameCase{"Level_12", 12},
                                           SceneNameCase{"Mine_Cave_7", 7}, SceneNameCase{"42", 42},
                                           SceneNameCase{"Menu", -1}, SceneNameCase{"Level_", -1},
                                           SceneNameCase{"Level_1b", -1},
                                           SceneNameCase{"Level_99999999999", -1},
                                           SceneNameCase{"", -1}));

TEST(Level, TellsWhatTheActiveSceneIs) {
    VelkUiWorld world{RegisterLoadingTypes};
    world.Load("Level_2");
    EXPECT_EQ(Level::ActiveSceneNumber(), 2);
    EXPECT_TRUE(Level::IsValid());
    EXPECT_EQ(Level::ActiveScenePath(), "scenes/Level_2.json");
    const Level* level = LoadingFacade::_level();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->GetNextSceneNumber(), 3);
    EXPECT_FALSE(level->IsLast()) << "the test engine's inline scene comes after it";

    world.Load("Menu");
    EXPECT_EQ(Level::ActiveSceneNumber(), -1);
    EXPECT_FALSE(Level::IsValid());
    // Outside a level the facade returns null, so callers have to check before using it.
    EXPECT_EQ(LoadingFacade::_level(), nullptr);
}

TEST(Level, IsRecordedAsTheLevelPlayedLast) {
    VelkUiWorld world{RegisterLoadingTypes};
    world.Load("Level_2");
    world.Step();
    // -9 is a default no scene number can equal, which keeps a missing record apart from a stored
    // -1.
    EXPECT_EQ(world.stores().keyValues().Load("LastSceneNumber", -9), 2);
    world.Load("Menu");
    world.Step();
    EXPECT_EQ(world.stores().keyValues().Load("LastSceneNumber", -9), 2) << "a menu is no level";
}

TEST(Level, ItsRewardFollowsTheCoreSettingsTableThePassedLevelsAndTheMultiplier) {
    VelkUiWorld world{RegisterLoadingTypes};
    world.stores().keyValues().Save("PassedLevels", 3);
    world.Load("Level_1");
    Level& level = *LoadingFacade::_level();
    // The fixture's table: 50 for level zero, 50 for levels 1 and 2, 100 from level 3 on.
    EXPECT_FLOAT_EQ(level.Reward(), 250.0f);
    level.RewardMultiplier.SetValue(1.5f);
    EXPECT_FLOAT_EQ(level.Reward(), 375.0f);
}

// Each chunk holds an amount and the level from which it applies.
struct RewardCase {
    const char* name;
    std::vector<RewardChunk> chunks;
    int level;
    float reward;
};

class WinRewards : public ::testing::TestWithParam<RewardCase> {};

// The reward is a fixed 50 for level zero plus one amount per level from 1 up. For {50, 0}, {100,
// 5} at level 6 that is 50 + 4 * 50 + 2 * 100 = 450. List order decides, not the start level: with
// the chunks swapped, {50, 0} comes last and applies everywhere, giving 50 + 6 * 50 = 350. Levels
// before the first chunk add nothing.
TEST_P(WinRewards, AddTheLastApplyingChunkForEachLevel) {
    WinReward table;
    table._chunks = GetParam().chunks;
    EXPECT_FLOAT_EQ(table.GetRewardForCurrentLevel(GetParam().level), GetParam().reward);
}

INSTANTIATE_TEST_SUITE_P(
    WinReward, WinRewards,
    ::testing::Values(RewardCase{"LevelZeroPaysTheOffset", {{50, 0}}, 0, 50.0f},
                      RewardCase{"Defaults", {{50, 0}}, 4, 250.0f},
                      RewardCase{"LaterChunkFromLevelFive", {{50, 0}, {100, 5}}, 6, 450.0f},
                      RewardCase{"UnsortedChunksLetTheLaterWin", {{100, 5}, {50, 0}}, 6, 350.0f},
                      RewardCase{"NoChunkYet", {{30, 3}}, 4, 110.0f},
                      RewardCase{"NoChunks", {}, 9, 50.0f}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Velk::Core
