// The slice played by the autoplay in a headless game world, through touch events only: the run
// reaches the grid with stickmen, the merge phase merges pairs and buys with the tutorial's
// money, and the dig button starts the mine phase.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "Autoplay.h"
#include "game/GameWorld.h"
#include "game/crowd/CrowdMovement.h"
#include "game/crowd/CrowdServices.h"
#include "game/crowd/Stickman.h"
#include "game/phases/MergeGrid.h"
#include "game/phases/StateManager.h"

namespace {

// Loads the game scene, gives the autoplay the world's input, screen and clock, and alternates one
// world step with one AfterFrame call. The active scene is fetched anew for each call, since a
// retry reloads the level. Printed lines are collected and serve both as evidence of what happened
// and as failure messages. The first test leaves the run alone until the dig, while the second
// kills the crowd by hand to force the lose path.
class SliceAutoplayTest : public ::testing::Test {
protected:
    SliceAutoplayTest() { world_.Load("Game"); }

    // Steps until the autoplay is done, at most `seconds` of game time.
    void Play(Autoplay& autoplay, float seconds) {
        // The limit becomes a whole number of frames, so a slow machine does not shorten the play.
        // Running out is silent, which is why the caller asserts finished().
        const int frames = static_cast<int>(seconds / engine::testing::TestEngine::kFrameSeconds);
        for (int i = 0; i < frames && !autoplay.finished(); ++i) {
            world_.Step();
            autoplay.AfterFrame(world_.engine().scenes().activeScene());
        }
    }

    // The print callback captures the fixture, so the autoplay must not outlive it.
    Autoplay MakeAutoplay(int levels) {
        return Autoplay(world_.input(), world_.screen(), world_.engine().time(),
                        {.levels = levels,
                         .print = [this](const std::string& line) { lines_.push_back(line); }});
    }
    // What the autoplay printed, for failure messages.
    std::string Lines() const {
        std::string all;
        for (const std::string& line : lines_) {
            all += line + "\n";
        }
        return all;
    }
    // Compares only the start, so the rest of a line may vary; "Run: gate +10" would also match a
    // line beginning "Run: gate +100".
    bool Printed(std::string_view start) const {
        return std::any_of(lines_.begin(), lines_.end(),
                           [start](const std::string& line) { return line.starts_with(start); });
    }

    Velk::Testing::GameWorld world_;
    std::vector<std::string> lines_;
};

TEST_F(SliceAutoplayTest, OneLevelRunsToTheGridMergesBuysAndDigs) {
    Autoplay autoplay = MakeAutoplay(1);
    Play(autoplay, 120.0f);
    ASSERT_TRUE(autoplay.finished()) << Lines();
    EXPECT_EQ(autoplay.exitCode(), 0);
    const AutoplayReport& report = autoplay.report();
    EXPECT_EQ(report.levelsPlayed, 1);
    EXPECT_EQ(report.reachedMerge, 1);
    EXPECT_EQ(report.lost, 0);
    EXPECT_GT(report.merges, 0);
    EXPECT_EQ(report.purchases, 1) << "the tutorial's money buys one stickman";
    EXPECT_TRUE(Printed("Run: crowd 20"));
    EXPECT_TRUE(Printed("Run: gate +10")) << "the better gate of the first pair";
    // Rules out a crowd wide enough to brush both gates of the pair.
    EXPECT_FALSE(Printed("Run: gate -5"));
    EXPECT_TRUE(Printed("Merge: 25 on the grid, money 100")) << "a full grid of arrivals";
    EXPECT_EQ(StateManager::instance->gameState, StateManager::GameState::Mine);
    EXPECT_FALSE(MergeGrid::instance->allStickmen.empty()) << "the grid's stickmen went to dig";
}

TEST_F(SliceAutoplayTest, ALostRunIsRetriedThroughTheLoseWindow) {
    Autoplay autoplay = MakeAutoplay(2);
    // The instance may still be empty in the first frames, so it is tested before its state is
    // read.
    while (!StateManager::instance ||
           StateManager::instance->gameState != StateManager::GameState::Run) {
        // Ends the test if the run never starts, where the loop would otherwise spin forever.
        ASSERT_LT(world_.engine().time().time(), 5.0) << Lines();
        world_.Step();
        autoplay.AfterFrame(world_.engine().scenes().activeScene());
    }
    // Every runner dies at once; the pool waiting for the gates is still under the crowd parent.
    const engine::Ref<StateManager> firstLevel = StateManager::instance;
    const engine::Transform* crowdParent = CrowdServices::_crowdMovement()->GetCrowdParent();
    // A copy of the child list, because a stickman that explodes may leave the crowd parent while
    // the loop is running.
    const std::vector<engine::Transform*> members = crowdParent->children();
    for (engine::Transform* member : members) {
        // Inactive children are the waiting pool, not runners, and are left alone.
        if (member->gameObject().activeSelf()) {
            member->gameObject().GetComponent<Stickman>()->Explode({0.5f, 0.5f, 0.5f, 1.0f});
        }
    }
    ASSERT_GT(crowdParent->childCount(), 0) << "the waiting pool stays";
    // The reload shows as the singleton no longer being the one remembered from the first level.
    while (StateManager::instance == firstLevel) {
        // The limit is on the world's total clock, so it includes the time spent before the run
        // began.
        ASSERT_LT(world_.engine().time().time(), 20.0) << "the level was not reloaded\n" << Lines();
        world_.Step();
        autoplay.AfterFrame(world_.engine().scenes().activeScene());
    }
    EXPECT_EQ(autoplay.report().lost, 1);
    // A lost run still counts as a level played.
    EXPECT_EQ(autoplay.report().levelsPlayed, 1);
    EXPECT_TRUE(Printed("Lose: the whole crowd died")) << Lines();
    EXPECT_TRUE(Printed("Reload: the lose window's button retries the level")) << Lines();
    // The loop stops as soon as the instance changes; this extra frame lets the autoplay announce
    // the level.
    world_.Step();
    autoplay.AfterFrame(world_.engine().scenes().activeScene());
    // The retry uses up the second of the two levels, yet the level's name is still the first.
    EXPECT_TRUE(Printed("Level 2 of 2: Level_1")) << Lines();
}

}  // namespace
