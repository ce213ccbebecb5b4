/*
 * Drives the end of a level and the menu's level buttons through a headless UI world, using only
 * pushed states, elapsed time and taps. The finish tests start in Level_1, push a win or a loss
 * onto the scene's state machine, step past the window's delay and tap a screen point. What
 * happened is read from the windows' active flags, the machine's last state and the name of the
 * level object placed after the load. The order matters: a tap only counts once its window is
 * open, and the next level can only be looked up after the load delay.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/GameStateMachine.h"
#include "core/loading/FinishScreenSceneLoader.h"
#include "core/loading/LoadingTypes.h"
#include "engine/base/Log.h"
#include "engine/scene/SceneApi.h"
#include "engine/time/Time.h"
#include "ui/ClaimableReward.h"
#include "ui/VelkUiWorld.h"

namespace Velk::Core {
namespace {

using engine::Vector2;
using Testing::VelkUiWorld;

// A reward-claim control whose reward has been claimed.
class ClaimedReward : public engine::Component, public UI::ClaimableReward {
    DELVE_TYPE(ClaimedReward)
public:
    // Claimed from the start, so the tests need not play a claim before the first release.
    bool IsClaimed() const override { return true; }
};

void RegisterTypes(engine::TypeRegistry& types) {
    RegisterLoadingTypes(types);
    types.Register<ClaimedReward>();
}

constexpr Vector2 kWindowButton{270.0f, 480.0f};  // both windows' buttons sit in the middle
// A point off both buttons. It tells a button that takes only its own clicks from a window that
// reacts to a release anywhere.
constexpr Vector2 kElsewhere{30.0f, 40.0f};

class FinishScreenTest : public ::testing::Test {
protected:
    FinishScreenTest() {
        world_.Load("Level_1");
        world_.Step();
    }

    // Looked up on each call because a scene change replaces the machine. The scene must contain
    // one, since the result is dereferenced unchecked.
    GameStateMachine& Machine() { return *engine::FindObjectOfType<GameStateMachine>(); }
    template <class State>
    void Finish() {
        Machine().Push(std::make_shared<State>(), false);
    }
    bool Shown(std::string_view window) { return world_.Object(window).activeSelf(); }
    // Valid only between the tap and the end of the load delay, as the loaded scene no longer has
    // the state that was pushed.
    bool Leaving() { return Machine().Last()->Is<SceneLoading>(); }
    // The level of the running scene, once the load delay (0.5 s) is over.
    std::string PlacedAfterTheLoad() {
        // 0.6 s outlasts the 0.5 s delay, and the extra step gives the new scene a frame to place
        // its level.
        world_.StepSeconds(0.6f);
        world_.Step();
        for (const auto& object : world_.scene().allObjects()) {
            // Accepts names that begin with "Level" and go on, such as "LevelB(Clone)", and passes
            // over an object called just "Level".
            if (object->name().rfind("Level", 0) == 0 && object->name() != "Level") {
                return object->name();
            }
        }
        return "none";
    }

    VelkUiWorld world_{RegisterTypes};
};

TEST_F(FinishScreenTest, TheWinWindowOpensAfterItsDelayInRealTime) {
    EXPECT_FALSE(Shown("WinWindow"));
    EXPECT_FALSE(Shown("LoseWindow"));
    Finish<WinState>();
    engine::Time::Instance().SetTimeScale(0.0f);  // slow motion does not hold the window back
    // 0.96 s and then 0.96 + 0.06 = 1.02 s bracket the window's delay of about one second.
    world_.StepSeconds(0.96f);
    EXPECT_FALSE(Shown("WinWindow"));
    world_.StepSeconds(0.06f);
    EXPECT_TRUE(Shown("WinWindow"));
    // Brings the total to 3.02 s, past the lose window's delay of about 2 s, so a wrongly
    // scheduled lose window would be showing by now.
    world_.StepSeconds(2.0f);
    EXPECT_FALSE(Shown("LoseWindow"));
}

TEST_F(FinishScreenTest, TheLoseWindowOpensAfterItsOwnDelay) {
    Finish<LoseState>();
    world_.StepSeconds(1.96f);
    EXPECT_FALSE(Shown("LoseWindow"));
    world_.StepSeconds(0.06f);
    EXPECT_TRUE(Shown("LoseWindow"));
    EXPECT_FALSE(Shown("WinWindow"));
}

TEST_F(FinishScreenTest, AWindowGoneBeforeItsDelayIsLeftAlone) {
    // Destroyed before the state is pushed, so the delayed opening finds no window and has to pass
    // without logging an error.
    engine::Destroy(world_.Object("WinWindow"));
    Finish<WinState>();
    engine::LogCapture log;
    world_.StepSeconds(1.2f);
    EXPECT_FALSE(world_.Has("WinWindow"));
    EXPECT_EQ(log.ErrorCount(), 0u) << log.Joined();
}

TEST_F(FinishScreenTest, TheNextButtonLeavesOnceAndTheNextLevelStarts) {
    Finish<WinState>();
    world_.StepSeconds(1.1f);
    world_.Tap(kElsewhere);
    EXPECT_FALSE(Leaving()) << "the win window's button takes clicks on itself only";
    world_.Tap(kWindowButton);
    EXPECT_TRUE(Leaving());
    EXPECT_TRUE(world_.Object("Next").GetComponent<FinishScreenSceneLoader>()->Was);
    // Level_1 first placed LevelA, and a win moves the order on by one template.
    EXPECT_EQ(PlacedAfterTheLoad(), "LevelB(Clone)");
}

TEST_F(FinishScreenTest, TheRetryWindowLeavesOnAReleaseAnywhereAndTheLevelIsPlayedAgain) {
    Finish<LoseState>();
    world_.StepSeconds(2.1f);
    world_.Tap(kElsewhere);
    EXPECT_TRUE(Leaving());
    // A loss does not advance the order, so LevelA is placed again.
    EXPECT_EQ(PlacedAfterTheLoad(), "LevelA(Clone)");
}

struct SwallowCase {
    const char* name;
    Vector2 firstTap;
};

// Runs the claim test once for each first tap, because a click on the button and a release beside
// it must both be swallowed.
class FinishScreenAfterAClaim : public FinishScreenTest,
                                public ::testing::WithParamInterface<SwallowCase> {};

TEST_P(FinishScreenAfterAClaim, SwallowsTheClaimingReleaseAndLeavesOnTheNext) {
    world_.scene().CreateGameObject("Claim").AddComponent<ClaimedReward>();
    Finish<LoseState>();
    world_.StepSeconds(2.1f);
    world_.Tap(GetParam().firstTap);
    EXPECT_FALSE(Leaving()) << "the release that claimed the reward stays on the screen";
    // The same kind of release now leaves, so only the first one is held back.
    world_.Tap(kElsewhere);
    EXPECT_TRUE(Leaving());
}

INSTANTIATE_TEST_SUITE_P(FinishScreen, FinishScreenAfterAClaim,
                         ::testing::Values(SwallowCase{"ReleaseElsewhere", kElsewhere},
                                           SwallowCase{"ClickOnTheButton", kWindowButton}),
                         [](const auto& info) { return std::string(info.param.name); });

class LevelButtonsTest : public ::testing::Test {
protected:
    VelkUiWorld world_{RegisterTypes};
};

TEST_F(LevelButtonsTest, ContinueGoesToTheLevelPlayedLast) {
    world_.stores().keyValues().Save("LastSceneNumber", 3);
    world_.Load("Menu");
    world_.Tap({270, 630});
    EXPECT_EQ(world_.scene().name(), "Level_3");
}

TEST_F(LevelButtonsTest, ContinueOnAFreshInstallGoesToTheFirstLevel) {
    world_.Load("Menu");
    world_.Tap({270, 630});
    EXPECT_EQ(world_.scene().name(), "Level_1");
}

TEST_F(LevelButtonsTest, AFixedLevelButtonLoadsItsLevel) {
    world_.Load("Menu");
    world_.Tap({270, 330});
    EXPECT_EQ(world_.scene().name(), "Level_2");
}

TEST_F(LevelButtonsTest, TheStartUpLoaderResumesTheLevelPlayedLast) {
    world_.stores().keyValues().Save("LastSceneNumber", 2);
    world_.LoadText(R"({"objects": [
        { "name": "Progress", "components": [ { "type": "GameProgressionDatabase" } ] },
        { "name": "Boot", "components": [ { "type": "LastLevelSceneLoader" } ] } ]})");
    // The resumed level is not expected right after loading the text: the frames let the start-up
    // loader run and the scene change.
    world_.Step(2);
    EXPECT_EQ(world_.scene().name(), "Level_2");
}

}  // namespace
}  // namespace Velk::Core
