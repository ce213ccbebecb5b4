// The progress database: what a fresh install reads, counting wins, money kept as a whole number,
// clearing, and the reset once per launch.
#include <gtest/gtest.h>

#include "CoreTestScene.h"
#include "core/CommonGameplayFacade.h"
#include "core/GameProgressionDatabase.h"

namespace Velk::Core::testing {
namespace {

// Checks how GameProgressionDatabase counts wins and keeps its values across scene loads. The
// machine and the database share a scene: a win pushed on the machine raises the database's
// counters, which go to the key-value store, while money goes to the preferences as an integer.
// The fixture installs the launch steps before the first load, because the per-session counter is
// reset after that load and not after later ones. Tests then reload the scene and read the new
// database, or look straight into the stores.
constexpr const char* kLevel = R"({"objects": [
    {"name": "Machine", "components": [{"type": "GameStateMachine"}]},
    {"name": "Db", "components": [{"type": "GameProgressionDatabase"}]}]})";

class ProgressionDatabaseTest : public ::testing::Test {
protected:
    ProgressionDatabaseTest() : scene_(CoreContent{false, true, {{"Level", kLevel}}}) {
        InstallLaunchSteps(scene_.engine().scenes());
        scene_.engine().Load("Level");
    }
    // Asks the facade anew on each call, so it gives the current scene's database. A reference
    // kept across Reload would point into the old scene.
    GameProgressionDatabase& Db() { return *CommonGameplayFacade::_db(); }
    GameStateMachine& Machine() { return *CommonGameplayFacade::_stateMachine(); }
    // Swaps the scene for a new copy of itself, so what a test reads afterwards must come from the
    // stores.
    void Reload() {
        scene_.engine().scenes().LoadScene("Level");
        scene_.engine().Step();
    }

    CoreTestScene scene_;
};

TEST_F(ProgressionDatabaseTest, AFreshInstallStartsFromZeroAndSceneOne) {
    EXPECT_EQ(Db().PassedLevels.Value(), 0);
    EXPECT_EQ(Db().CompletedLevelsPerSession.Value(), 0);
    EXPECT_EQ(Db().Reloads.Value(), 0);
    EXPECT_EQ(Db().LastSceneNumber.Value(), 1);
    EXPECT_EQ(Db().Money.Value(), 0.0f);
}

TEST_F(ProgressionDatabaseTest, AWinCountsOnceAndARefusedWinNotAtAll) {
    Machine().Push<RunningState>(false);
    Machine().Push<WinState>(false);
    // This second win is refused by the machine, since Win cannot follow Win. No subscriber hears
    // it, and both counters stay at 1.
    Machine().Push<WinState>(false);
    EXPECT_EQ(Db().PassedLevels.Value(), 1);
    EXPECT_EQ(Db().CompletedLevelsPerSession.Value(), 1);
    // The fallback of -1 tells a missing key from a stored number. The other store checks use it
    // in the same way.
    EXPECT_EQ(scene_.stores().keyValues().Load("PassedLevels", -1), 1) << "stored at once";
    Reload();
    // The reloaded scene has a new, empty machine, so the win is accepted at once and the count
    // goes from 1 to 2.
    Machine().Push<WinState>(false);
    EXPECT_EQ(Db().PassedLevels.Value(), 2) << "the next scene's database counts on";
    EXPECT_EQ(Db().CompletedLevelsPerSession.Value(), 2) << "reset once per launch only";
}

struct MoneyCase {
    float money;
    int stored;
};

class MoneyRoundingTest : public ProgressionDatabaseTest,
                          public ::testing::WithParamInterface<MoneyCase> {};

// The value is checked twice: as stored, and as the next scene's database reads it. The expected
// integer is converted to float, so 2147483647 is compared as 2147483648, the nearest float.
TEST_P(MoneyRoundingTest, MoneyIsKeptAsTheNearestWholeNumberHalvesToEven) {
    Db().Money.SetValue(GetParam().money);
    EXPECT_EQ(scene_.stores().preferences().GetInt("Money", -1), GetParam().stored);
    Reload();
    EXPECT_EQ(Db().Money.Value(), static_cast<float>(GetParam().stored));
}

// Halves go to the even neighbour: 10.5 gives 10, 11.5 gives 12 and -2.5 gives -2. Amounts beyond
// the int range stop at its ends. The lowest int is written as a subtraction because 2147483648
// does not fit an int before the minus sign is applied.
INSTANTIATE_TEST_SUITE_P(Table, MoneyRoundingTest,
                         ::testing::Values(MoneyCase{10.5f, 10}, MoneyCase{11.5f, 12},
                                           MoneyCase{-2.5f, -2}, MoneyCase{99.4f, 99},
                                           MoneyCase{1e12f, 2147483647},
                                           MoneyCase{-1e12f, -2147483647 - 1}));

TEST_F(ProgressionDatabaseTest, SettingTheSameMoneyWritesNothing) {
    // Zero is already the current value, so no key may appear in the preferences. The change to 3
    // is written.
    Db().Money.SetValue(0.0f);
    EXPECT_FALSE(scene_.stores().preferences().HasKey("Money"));
    Db().Money.SetValue(3.0f);
    EXPECT_EQ(scene_.stores().preferences().GetInt("Money", -1), 3);
}

TEST_F(ProgressionDatabaseTest, MoneyIsSavedWhenTheApplicationQuits) {
    // The scene is already loaded, so the next line passes only if the preference is read when
    // Money is asked for, not at load. The key is then deleted, so the 4 found after Shutdown can
    // come only from the value held in memory.
    scene_.stores().preferences().SetInt("Money", 4);
    EXPECT_EQ(Db().Money.Value(), 4.0f);
    scene_.stores().preferences().DeleteKey("Money");
    scene_.engine().scenes().Shutdown();
    EXPECT_EQ(scene_.stores().preferences().GetInt("Money", -1), 4);
}

// LevelIndex stands for a preference the database does not own, and Clear removes it as well.
// Money is left as a stored 0, not as a missing key, and the live database shows the reset values
// without a reload.
TEST_F(ProgressionDatabaseTest, ClearResetsEverythingIncludingOtherPreferences) {
    scene_.stores().preferences().SetInt("LevelIndex", 7);
    Db().PassedLevels.SetValue(5);
    Db().Money.SetValue(50.0f);
    GameProgressionDatabase::Clear();
    EXPECT_FALSE(scene_.stores().preferences().HasKey("LevelIndex"));
    EXPECT_EQ(scene_.stores().preferences().GetInt("Money", -1), 0);
    EXPECT_EQ(Db().PassedLevels.Value(), 0);
    EXPECT_EQ(Db().LastSceneNumber.Value(), 1);
    EXPECT_EQ(scene_.stores().keyValues().Load("ReloadsCount", -1), 0);
}

// Does not use the fixture, because the old count of 6 must be stored before the first scene
// loads. That load resets it to 0; the 2 set afterwards survives the second load.
TEST(ProgressionLaunchTest, TheSessionCountIsResetOnceAfterTheFirstSceneLoads) {
    CoreTestScene scene(CoreContent{false, true, {{"Level", kLevel}}});
    scene.stores().keyValues().Save("CompletedLevelsPerSession", 6);
    InstallLaunchSteps(scene.engine().scenes());
    scene.engine().Load("Level");
    EXPECT_EQ(CommonGameplayFacade::_db()->CompletedLevelsPerSession.Value(), 0);
    CommonGameplayFacade::_db()->CompletedLevelsPerSession.SetValue(2);
    scene.engine().Load("Level");
    EXPECT_EQ(CommonGameplayFacade::_db()->CompletedLevelsPerSession.Value(), 2);
}

TEST_F(ProgressionDatabaseTest, TimeSinceSceneLoadCountsGameTime) {
    // A step lasts 0.02 s, so ten steps give 0.2 s. The tolerance covers the rounding of summed
    // floats.
    scene_.engine().Step(10);
    EXPECT_NEAR(Db().TimeElapsedFromSceneLoad(), 0.2f, 1e-4f);
}

}  // namespace
}  // namespace Velk::Core::testing
