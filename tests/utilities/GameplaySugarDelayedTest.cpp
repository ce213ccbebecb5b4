// The delayed forms of the activity helpers and the delayed call: real time through the tween
// engine, with the target checked again when the call fires.
#include <gtest/gtest.h>

#include "core/GameError.h"
#include "support/TestEngine.h"
#include "utilities/DadIrazerSugar.h"
#include "utilities/GameplaySugar.h"

namespace Velk::Utilities::testing {
namespace {

using engine::testing::TestEngine;

// Runs the delayed activity calls and AfterCall on an engine stepped by hand at 0.02 s per step,
// so that a delay is crossed by counting steps. Tests schedule a call, step to just before or past
// its due time, and look at the target, a counter or the log. The last test drives a tween
// directly.
class GameplaySugarDelayedTest : public ::testing::Test {
protected:
    GameplaySugarDelayedTest() {
        engine_.LoadText(R"({"objects": [{"name": "Target"}, {"name": "Other"}]})");
        target_ = engine_.scene().Find("Target");
    }
    TestEngine engine_;
    engine::GameObject* target_ = nullptr;
};

TEST_F(GameplaySugarDelayedTest, OffAfterTwoSecondsCountsRealTimeEvenAtTimeScaleZero) {
    engine_.time().SetTimeScale(0.0f);
    GameplaySugar::Off(target_, 2);
    engine_.Step(99);  // 1.98 s
    EXPECT_TRUE(target_->activeSelf());
    // 101 steps make 2.02 s, past the delay. Game time would not have advanced at a time scale of
    // 0.
    engine_.Step(2);
    EXPECT_FALSE(target_->activeSelf());
}

TEST_F(GameplaySugarDelayedTest, OnLaterAndReactivateLater) {
    target_->SetActive(false);
    GameplaySugar::On(target_, 0.1f);
    engine_.Step(6);
    EXPECT_TRUE(target_->activeSelf());

    GameplaySugar::Reactivate(target_, 0.5);
    EXPECT_FALSE(target_->activeSelf()) << "off at once";
    // 0.5 s is 25 steps; the extra one goes past it.
    engine_.Step(26);
    EXPECT_TRUE(target_->activeSelf()) << "on again half a second later";
}

TEST_F(GameplaySugarDelayedTest, ATargetDestroyedMeanwhileFollowsTheNullPolicyWhenTheCallFires) {
    GameplaySugar::Off(target_, 0.1f);
    engine::Destroy(*target_);
    engine::LogCapture log;
    engine_.Step(10);
    EXPECT_EQ(log.ErrorCount(), 0u) << "allowed to be null: nothing to do";

    engine::GameObject* other = engine_.scene().Find("Other");
    GameplaySugar::Off(other, 0.1f, false);
    engine::Destroy(*other);
    engine_.Step(10);
    // The later check happens inside the engine step, where the error is logged and does not reach
    // the caller as an exception; the check made at the call itself throws.
    EXPECT_TRUE(log.ContainsError("target cannot be null!")) << log.Joined();
    EXPECT_THROW(GameplaySugar::Off(static_cast<engine::GameObject*>(nullptr), 1.0f, false),
                 GameError)
        << "checked at once too";
}

TEST_F(GameplaySugarDelayedTest, AfterCallRunsOnceAfterItsDelayAndToleratesNoAction) {
    int calls = 0;
    GameplaySugar::AfterCall(0.2f, [&] { ++calls; });
    GameplaySugar::AfterCall(0.1f, nullptr);
    // 9 steps are 0.18 s, short of the 0.2 s call but past the one without an action at 0.1 s. Two
    // more make 0.22 s.
    engine_.Step(9);
    EXPECT_EQ(calls, 0);
    engine_.Step(2);
    EXPECT_EQ(calls, 1);
    engine_.Step(20);
    EXPECT_EQ(calls, 1);
}

TEST_F(GameplaySugarDelayedTest, SineEaseAndKillTo0) {
    float value = 0.0f;
    engine::Tween tween = engine_.tweens().To<float>([&] { return value; },
                                                      [&](float v) { value = v; }, 10.0f, 1.0f);
    EXPECT_TRUE(GameplaySugar::SineEase(tween).IsActive());
    engine_.Step(25);
    EXPECT_NEAR(value, 5.0f, 0.01f) << "in-out sine is at half its way at half its time";
    tween = DadIrazerSugar::KillTo0(tween);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(value, 0.0f) << "sent back to its start";
    // Another 0.6 s would move a tween that was rewound but still running.
    engine_.Step(30);
    EXPECT_EQ(value, 0.0f) << "and killed";
}

}  // namespace
}  // namespace Velk::Utilities::testing
