/*
 * Exercises the choice of level template: in list order first, then a random or cyclic loop, with
 * a level that was not won played again. Each fixture supplies the switcher's fields as scene
 * text, and each start loads that text anew into the same world, so the choice depends only on
 * what earlier rounds left in the key-value store. Tests steer it by saving the passed-level
 * count, the last index and the win flag before the start, then compare the placed template's
 * letter. Indices in the store count from zero, while level numbers in fields and log messages
 * count from one.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/CommonGameplayFacade.h"
#include "core/GameStateMachine.h"
#include "core/GameplaySettings.h"
#include "core/loading/LevelsSwitcher.h"
#include "core/loading/LoadingTypes.h"
#include "engine/base/Log.h"
#include "engine/scene/SceneApi.h"
#include "support/TempDirectory.h"
#include "ui/VelkUiWorld.h"

namespace Velk::Core {
namespace {

using Testing::VelkUiWorld;

// A letter's position is its template index, so the recorded index for LevelC is 2.
constexpr const char* kNames = "ABCDE";  // the fixture's five templates, LevelA to LevelE

// A level scene whose switcher has the given fields.
std::string SceneWithSwitcher(const std::string& fields) {
    // The fields are spliced in as raw JSON, so the argument must be a complete object. "{}" keeps
    // the switcher's defaults.
    return R"({"objects": [
        { "name": "StateMachine", "components": [
            { "type": "GameStateMachine", "fields": { "_startState": 1 } } ] },
        { "name": "Progress", "components": [ { "type": "GameProgressionDatabase" } ] },
        { "name": "Switcher", "components": [ { "type": "LevelsSwitcher", "fields": )" +
           fields + R"( } ] } ]})";
}

class LevelsSwitcherTest : public ::testing::Test {
protected:
    // Derived fixtures pass their own scene text. No scene is loaded here, which lets a test save
    // progress before the switcher first reads it.
    explicit LevelsSwitcherTest(std::string scene = SceneWithSwitcher("{}"))
        : scene_(std::move(scene)) {}

    // Starts the scene, as a launch or a reload does, and returns the letter of the template
    // placed ('-' for none).
    char StartLevel() {
        // Replaces the scene but keeps the world and its stores, so the record of the previous
        // round carries over.
        world_->LoadText(scene_);
        world_->Step();
        const engine::GameObject* placed = Switcher().PlacedLevel();
        if (placed == nullptr) {
            return '-';
        }
        EXPECT_EQ(placed->name().rfind("Level", 0), 0u) << placed->name();
        // Index 5 is the character right after "Level": "LevelB(Clone)" gives 'B'.
        return placed->name()[5];
    }
    // Plays the scene to the end, as a win or a loss.
    template <class State>
    void Finish() {
        engine::FindObjectOfType<GameStateMachine>()->Push(std::make_shared<State>(), false);
    }
    std::string PlayWins(int count) {
        std::string played;
        for (int i = 0; i < count; ++i) {
            played += StartLevel();
            // The last round is won as well, so a following StartLevel moves on to a new level.
            Finish<WinState>();
        }
        return played;
    }

    LevelsSwitcher& Switcher() {
        return *world_->Object("Switcher").GetComponent<LevelsSwitcher>();
    }
    engine::KeyValueStore& Store() { return world_->stores().keyValues(); }

    std::string scene_;
    // Held by pointer so that a test can end one world and start another on the same save file.
    std::unique_ptr<VelkUiWorld> world_ = std::make_unique<VelkUiWorld>(RegisterLoadingTypes);
};

TEST_F(LevelsSwitcherTest, PlaysTheTemplatesInOrderAndRepeatsOneNotWon) {
    std::string played;
    played += StartLevel();
    EXPECT_EQ(Store().Load("LastShuffledIndexLevels", -9), 0);
    // Placing a level already records it as not won. Only the win below turns the flag true, which
    // is why leaving early repeats the level.
    EXPECT_FALSE(Store().Load("IsLastLevelWinLevels", true));
    Finish<WinState>();
    EXPECT_TRUE(Store().Load("IsLastLevelWinLevels", false));
    played += StartLevel();
    Finish<LoseState>();
    played += StartLevel();  // a retry
    played += StartLevel();  // left without a result
    Finish<WinState>();
    played += StartLevel();
    // A is won. B is lost, then left without a result, then won on its third start, and only then
    // does C follow.
    EXPECT_EQ(played, "ABBBC");
}

TEST_F(LevelsSwitcherTest, ALaterLaunchPlaysTheLevelLeftUnfinished) {
    const engine::testing::TempDirectory folder;
    const std::filesystem::path save = folder.path() / "save.db";
    // Needed before the assignment: make_unique builds the new world before the old one is
    // released, so both would otherwise exist at once.
    world_.reset();
    world_ = std::make_unique<VelkUiWorld>(RegisterLoadingTypes, save);
    EXPECT_EQ(PlayWins(2), "AB");
    EXPECT_EQ(StartLevel(), 'C');
    world_.reset();
    world_ = std::make_unique<VelkUiWorld>(RegisterLoadingTypes, save);
    // C was placed but never won, and the save file carries that over to the new world.
    EXPECT_EQ(StartLevel(), 'C');
}

TEST_F(LevelsSwitcherTest, AfterEveryLevelTheRandomLoopNeverRepeatsTheLastOne) {
    const std::string played = PlayWins(40);
    EXPECT_EQ(played.substr(0, 5), "ABCDE");
    std::set<char> seen;
    // Index 5 is the first pick after the ordered run. It is compared with the E before it, so the
    // step into the loop is covered too.
    for (std::size_t i = 5; i < played.size(); ++i) {
        EXPECT_NE(played[i], played[i - 1]) << played;
        seen.insert(played[i]);
    }
    EXPECT_EQ(seen.size(), 5u) << played;
}

TEST_F(LevelsSwitcherTest, AnUnknownRecordedTemplateIsChosenAnew) {
    // Valid indices are 0 to 4. An unwon level would be repeated, but 9 names none, so the passed
    // count of 2 picks index 2, LevelC.
    Store().Save("LastShuffledIndexLevels", 9);  // the list was longer once
    Store().Save("IsLastLevelWinLevels", false);
    Store().Save("PassedLevels", 2);
    EXPECT_EQ(StartLevel(), 'C');
}

TEST_F(LevelsSwitcherTest, AMissingTemplateIsLoggedAndAnotherIsPlaced) {
    // Index 1 is LevelB, which the log message counts as template 2. The passed count of 1 saved
    // next makes it the one to be chosen.
    CommonGameplayFacade::_gameData()->levels[1] = nullptr;
    Store().Save("PassedLevels", 1);
    engine::LogCapture log;
    const char placed = StartLevel();
    EXPECT_TRUE(log.ContainsError("level template 2 of the levels list is missing"))
        << log.Joined();
    // Any of the four remaining templates is accepted as the replacement.
    EXPECT_NE(std::string("ACDE").find(placed), std::string::npos) << placed;
    EXPECT_EQ(Store().Load("LastShuffledIndexLevels", -9), std::string(kNames).find(placed))
        << "the template placed is the one recorded";
}

TEST_F(LevelsSwitcherTest, BecomingActiveAgainKeepsThePlacedLevel) {
    StartLevel();
    // Goes through activation a second time. A switcher that placed a level on each activation
    // would leave two copies.
    Switcher().gameObject().SetActive(false);
    Switcher().gameObject().SetActive(true);
    world_->Step();
    int copies = 0;
    for (const auto& object : world_->scene().allObjects()) {
        copies += object->name().rfind("Level", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(copies, 1);
}

class LevelsSwitcherWithDistance : public LevelsSwitcherTest {
protected:
    LevelsSwitcherWithDistance()
        : LevelsSwitcherTest(SceneWithSwitcher(R"({ "_randomMinDistance": 1 })")) {}
};

TEST_F(LevelsSwitcherWithDistance, KeepsTheRandomChoiceAwayFromTheLastOne) {
    const std::string played = PlayWins(40);
    for (std::size_t i = 5; i < played.size(); ++i) {
        // Letters differ by as much as their indices, so a distance of 1 rules out the neighbours
        // too: after C only A or E may come.
        EXPECT_GT(std::abs(played[i] - played[i - 1]), 1) << played;
    }
}

class LevelsSwitcherWithKeys : public LevelsSwitcherTest {
protected:
    LevelsSwitcherWithKeys()
        : LevelsSwitcherTest(SceneWithSwitcher(R"({ "_uniqueContainerName": "Bonus" })")) {}
};

TEST_F(LevelsSwitcherWithKeys, KeepsItsRecordUnderItsOwnSuffix) {
    Store().Save("PassedLevels", 3);
    StartLevel();
    // Three passed levels select index 3, recorded under the "Bonus" suffix. The default "Levels"
    // key must stay absent, or two switchers would share one record.
    EXPECT_EQ(Store().Load("LastShuffledIndexBonus", -9), 3);
    EXPECT_FALSE(Store().Exists("LastShuffledIndexLevels"));
}

struct CycleCase {
    int passedLevels;
    char placed;
};

class LevelsSwitcherCycle : public LevelsSwitcherTest,
                            public ::testing::WithParamInterface<CycleCase> {
protected:
    LevelsSwitcherCycle()
        : LevelsSwitcherTest(
              SceneWithSwitcher(R"({ "_isRandomOnLoop": false, "minRepeatLevel": 3 })")) {}
};

// Repeat level 3 counts from one, so the loop runs over C, D and E. Passed counts 6, 7 and 8 give
// C, D and E, and 9 starts again at C.
TEST_P(LevelsSwitcherCycle, LoopsFromTheRepeatLevelInOrder) {
    Store().Save("PassedLevels", GetParam().passedLevels);
    EXPECT_EQ(StartLevel(), GetParam().placed);
}

INSTANTIATE_TEST_SUITE_P(LevelsSwitcher, LevelsSwitcherCycle,
                         ::testing::Values(CycleCase{4, 'E'}, CycleCase{5, 'E'}, CycleCase{6, 'C'},
                                           CycleCase{7, 'D'}, CycleCase{8, 'E'}, CycleCase{9, 'C'}),
                         [](const auto& info) {
                             return "Passed" + std::to_string(info.param.passedLevels);
                         });

// The last index and the candidates count from zero, minRepeatLevel from one.
struct CandidateCase {
    const char* name;
    int minRepeatLevel;
    int minDistance;
    int last;
    int templates;
    std::vector<int> candidates;
};

class RandomCandidates : public ::testing::TestWithParam<CandidateCase> {};

// Candidates run from minRepeatLevel - 1 to the end, without those within minDistance of the last.
// For last 5, distance 2 and ten templates, 3 to 7 drop out and 0, 1, 2, 8 and 9 remain. A last
// index of -1 takes part in the same sum, so distance 1 also removes index 0.
TEST_P(RandomCandidates, LeaveOutTheLastOneAndItsNeighbours) {
    const CandidateCase& c = GetParam();
    VelkUiWorld world{RegisterLoadingTypes};
    world.LoadText(R"({"objects": []})");
    LevelsSwitcher& switcher =
        world.scene().CreateGameObject("Switcher").AddComponent<LevelsSwitcher>();
    switcher.minRepeatLevel = c.minRepeatLevel;
    switcher._randomMinDistance = c.minDistance;
    EXPECT_EQ(switcher.RandomCandidates(c.last, c.templates), c.candidates);
}

INSTANTIATE_TEST_SUITE_P(
    LevelsSwitcher, RandomCandidates,
    ::testing::Values(CandidateCase{"NoDistance", 1, 0, 2, 5, {0, 1, 3, 4}},
                      CandidateCase{"DistanceTwo", 1, 2, 5, 10, {0, 1, 2, 8, 9}},
                      CandidateCase{"FromTheRepeatLevel", 3, 0, 4, 8, {2, 3, 5, 6, 7}},
                      CandidateCase{"NothingRecorded", 1, 1, -1, 4, {1, 2, 3}},
                      CandidateCase{"AllExcluded", 4, 3, 4, 5, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// With five templates, repeat level 5 leaves index 4 as the only one in the loop.
class LevelsSwitcherSingleRepeat : public LevelsSwitcherTest {
protected:
    LevelsSwitcherSingleRepeat()
        : LevelsSwitcherTest(SceneWithSwitcher(R"({ "minRepeatLevel": 5 })")) {}
};

TEST_F(LevelsSwitcherSingleRepeat, WithNoCandidateLeftLogsAndPlaysTheOnlyOneAgain) {
    // Seven passed levels are beyond the five templates, so the loop applies. Its only index, 4,
    // is also the last one played, which empties the candidate list.
    Store().Save("PassedLevels", 7);
    Store().Save("LastShuffledIndexLevels", 4);
    engine::LogCapture log;
    EXPECT_EQ(StartLevel(), 'E');
    EXPECT_TRUE(log.ContainsError("no level may follow level 5")) << log.Joined();
}

class LevelsSwitcherDebug : public LevelsSwitcherTest {
protected:
    LevelsSwitcherDebug()
        : LevelsSwitcherTest(
              SceneWithSwitcher(R"({ "_debugCurrentLevel": 4, "_debugPassedLevels": 2 })")) {}
};

TEST_F(LevelsSwitcherDebug, AlwaysPlaysTheDebugLevelAndKeepsNoRecord) {
    // Debug level 4 counts from one and gives D. The win in between does not move it on.
    EXPECT_EQ(PlayWins(2), "DD");
    EXPECT_FALSE(Store().Exists("LastShuffledIndexLevels"));
    EXPECT_FALSE(Store().Exists("IsLastLevelWinLevels"));
}

TEST_F(LevelsSwitcherDebug, UpdatePassedLevelsRewritesTheProgress) {
    StartLevel();
    Switcher().UpdatePassedLevels();
    EXPECT_EQ(Store().Load("PassedLevels", -9), 2);
    // Besides writing the debug count of 2, the call sets the last index to -1, the value for
    // nothing recorded.
    EXPECT_EQ(Store().Load("LastShuffledIndexLevels", -9), -1);
}

TEST(LevelsSwitcher, ADebugLevelBeyondTheListIsLoggedAndPlacesNothing) {
    VelkUiWorld world{RegisterLoadingTypes};
    // Has to exist before the scene loads, because the error is expected during LoadText, without
    // a step.
    engine::LogCapture log;
    world.LoadText(SceneWithSwitcher(R"({ "_debugCurrentLevel": 6 })"));
    EXPECT_TRUE(log.ContainsError("_debugCurrentLevel 6 is beyond the 5 levels")) << log.Joined();
    EXPECT_EQ(world.Object("Switcher").GetComponent<LevelsSwitcher>()->PlacedLevel(), nullptr);
}

}  // namespace
}  // namespace Velk::Core
