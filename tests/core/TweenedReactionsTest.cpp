// State reactions that act over time through the tween engine: switches after a real-time delay
// and the test helper's lift on a win.
#include <gtest/gtest.h>

#include "CoreTestScene.h"
#include "core/CommonGameplayFacade.h"
#include "core/GameStateMachine.h"

namespace Velk::Core::testing {
namespace {

// Runs timed reactions by pushing a state and then stepping the engine past, or just short of, the
// moment they are due. The scene links one switching component to three targets through ref and id
// numbers, with separate lists for running, winning and finishing. A step counts as 0.02 s, so the
// number of steps sets the time at which a test looks. The Lifter object reacts to a win by
// moving.
constexpr const char* kScene = R"({"objects": [
    {"name": "Machine", "components": [{"type": "GameStateMachine"}]},
    {"name": "Switcher", "components": [{"type": "SetActivityOnGameState", "fields": {
        "_toggleToActive": false, "_delay": 0.5,
        "_onRunning": [{"ref": 4}], "_onWin": [{"ref": 2}, null], "_onGameFinish": [{"ref": 3}]}}]},
    {"name": "WinTarget", "id": 2},
    {"name": "FinishTarget", "id": 3},
    {"name": "RunTarget", "id": 4},
    {"name": "Lifter", "position": [1, 2, 3], "components": [{"type": "Testing_SubToWinAndDie"}]}]})";

class TweenedReactionsTest : public ::testing::Test {
protected:
    TweenedReactionsTest() : scene_(CoreContent{false, true, {{"Main", kScene}}}) {
        scene_.engine().Load("Main");
        scene_.engine().Step();
    }
    GameStateMachine& Machine() { return *CommonGameplayFacade::_stateMachine(); }

    CoreTestScene scene_;
};

TEST_F(TweenedReactionsTest, SwitchesAfterTheDelayInRealTimeEvenWhenTheGameStandsStill) {
    // Stops game time, so a delay measured in game time would never end.
    scene_.engine().time().SetTimeScale(0.0f);
    Machine().Push<WinState>(false);
    scene_.engine().Step(24);  // 0.48 s
    EXPECT_TRUE(scene_.Object("WinTarget").activeSelf());
    EXPECT_TRUE(scene_.Object("FinishTarget").activeSelf());
    // Makes 26 steps, or 0.52 s, just past the delay of 0.5 s. The win list also holds a null
    // entry, which must not keep its target or the finish target from being switched off.
    scene_.engine().Step(2);
    EXPECT_FALSE(scene_.Object("WinTarget").activeSelf());
    EXPECT_FALSE(scene_.Object("FinishTarget").activeSelf());
    EXPECT_TRUE(scene_.Object("RunTarget").activeSelf()) << "only the win lists acted";
}

TEST_F(TweenedReactionsTest, AnObjectGoneBeforeItsTimeIsLeftAlone) {
    Machine().Push<LoseState>(false);
    // The loss has already started the delay for this target through the finish list, and the
    // target is gone before it ends. Thirty steps, 0.6 s, pass the due time, and the reaction must
    // then do nothing and log no error.
    engine::Destroy(scene_.Object("FinishTarget"));
    engine::LogCapture log;
    scene_.engine().Step(30);
    EXPECT_EQ(log.ErrorCount(), 0u);
    // A loss runs the finish list but not the win list.
    EXPECT_TRUE(scene_.Object("WinTarget").activeSelf());
}

TEST_F(TweenedReactionsTest, TheLifterNamesItselfAndRisesFiveUnitsOverASecond) {
    engine::LogCapture log;
    Machine().Push<WinState>(false);
    EXPECT_TRUE(log.Contains("Lifter got the win"));
    // Half a second of the one-second rise from 2 to 7. The check asks for a height strictly
    // between the ends, so it does not depend on the shape of the motion.
    scene_.engine().Step(25);
    const float halfway = scene_.Object("Lifter").transform().position().y;
    EXPECT_GT(halfway, 2.0f);
    EXPECT_LT(halfway, 7.0f);
    // Brings the total to 55 steps, or 1.1 s, so the rise is over and the height must rest at 2 +
    // 5 = 7.
    scene_.engine().Step(30);
    EXPECT_NEAR(scene_.Object("Lifter").transform().position().y, 7.0f, 1e-4f);
}

}  // namespace
}  // namespace Velk::Core::testing
