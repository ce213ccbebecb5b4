// What an animation keeps and lets go: drawn values, chains, killing its object at the end, its
// tween when it dies, and the failures of a play that cannot start.
#include <gtest/gtest.h>

#include "AnimationScene.h"
#include "core/GameError.h"

namespace Velk::Animations::testing {
namespace {

// Runs NudgeAnimation on Box, whose fields each test supplies, and follows it through play,
// chaining, killing and destruction. Scene gives Box the id 1 and appends further objects after
// it, so that references between animations and targets can use ids. A nudge moves x from 0 to 1
// in 0.5 s unless its fields say otherwise, which is what the times and positions below are
// reckoned from. Tweens that play on activation are built during loading, before the first step.
std::string Scene(std::string_view boxFields, std::string_view more = "") {
    return fmt::format(R"({{"objects": [
        {{"name": "Box", "id": 1, "components": [{{"type": "NudgeAnimation", "fields": {{{}}}}}]}}{}]}})",
                       boxFields, more);
}

TEST(VelkAnimationLifetimeTest, AOneShotThatDestroysItsObjectDoesSoTheKillDelayAfterItsDuration) {
    AnimationScene scene(Scene(R"("_destroyOnFinish": true)"));
    scene.engine().Step(27);  // 0.54 s: the tween was built at load, 0.55 s before the kill
    EXPECT_TRUE(scene.Exists("Box"));
    // The kill is due at 0.5 s plus the 0.05 s kill delay. That is not a whole number of frames,
    // so the 28th frame, at 0.56 s, is the first to pass it.
    scene.engine().Step();
    EXPECT_FALSE(scene.Exists("Box"));
}

TEST(VelkAnimationLifetimeTest, AChainRunsItsMembersOnlyThroughTheChain) {
    // The chained animation asks to play on activation; the chain's head overrides that.
    AnimationScene scene(Scene(R"("_onComplete": [{"ref": 2}])",
                               R"(, {"name": "Follower", "id": 2, "components": [
                                     {"type": "NudgeAnimation", "fields": {"duration": 0.3}}]})"));
    int followerDone = 0;
    engine::Subscription counting =
        scene.Nudge("Follower").Completed().Subscribe([&] { ++followerDone; });
    scene.Seconds(0.5f);
    // Box has only just finished. Had the follower also played on activation, it would have been
    // at 1 since 0.3 s.
    EXPECT_EQ(scene.X("Follower"), 0.0f);
    // 0.9 s in all, past the 0.5 + 0.3 = 0.8 s that the chain takes.
    scene.Seconds(0.4f);
    EXPECT_FLOAT_EQ(scene.X("Follower"), 1.0f);
    EXPECT_EQ(followerDone, 1);
    // Joining a chain changes the member's own play mode, not just its behaviour.
    EXPECT_EQ(scene.Nudge("Follower")._playMode, AnimationPlayMode::PlayByScript);
}

TEST(VelkAnimationLifetimeTest, ChainDurationFollowsTheLongestBranchAndSurvivesALoop) {
    AnimationScene scene(
        Scene(R"("_playMode": 1, "_onComplete": [{"ref": 2}, {"ref": 3}])",
              R"(, {"name": "Short", "id": 2, "components": [{"type": "NudgeAnimation",
                                     "fields": {"_playMode": 1, "duration": 0.2, "_onComplete": [{"ref": 1}]}}]},
                                   {"name": "Long", "id": 3, "components": [{"type": "NudgeAnimation",
                                     "fields": {"_playMode": 1, "duration": 0.7}}]})"));
    NudgeAnimation& box = scene.Nudge("Box");
    // Box takes 0.5 s, Short 0.2 s and Long 0.7 s, so the result is 0.5 + 0.7 = 1.2. Short leads
    // back to Box, which is already counted and must not be followed again.
    EXPECT_FLOAT_EQ(box.ChainDuration(), 1.2f)
        << "0.5 then the longer branch; the loop back counts once";
    // From Short the way leads through Box to Long: 0.2 + 0.5 + 0.7 = 1.4.
    EXPECT_FLOAT_EQ(scene.Nudge("Short").ChainDuration(), 1.4f);
    EXPECT_EQ(box.LastTweenInChain(), &scene.Nudge("Long"));
    EXPECT_EQ(scene.Nudge("Long").LastTweenInChain(), &scene.Nudge("Long"));
}

TEST(VelkAnimationLifetimeTest, DestroyingTheAnimationStopsTheTweenOfAnotherTarget) {
    AnimationScene scene(Scene(R"("_target": {"ref": 2})", R"(, {"name": "Target", "id": 2})"));
    scene.Seconds(0.2f);
    engine::Destroy(scene.Object("Box"));
    // The destruction takes effect in this step, so the resting position is read after it.
    scene.engine().Step();
    const float stopped = scene.X("Target");
    scene.Seconds(0.5f);
    EXPECT_EQ(scene.X("Target"), stopped);
    EXPECT_EQ(scene.engine().tweens().ActiveCount(), 0);
}

TEST(VelkAnimationLifetimeTest, KillForgetsTheTweenAndKillTo0PutsTheTargetBack) {
    AnimationScene scene(Scene(""));
    NudgeAnimation& nudge = scene.Nudge("Box");
    scene.Seconds(0.2f);
    nudge.Kill();
    // Kill leaves the target where it is, somewhere between 0 and 1.
    const float stopped = scene.X("Box");
    scene.Seconds(0.5f);
    EXPECT_EQ(scene.X("Box"), stopped);
    EXPECT_FALSE(nudge.CurrentTween().IsActive());
    EXPECT_TRUE(nudge.IsJustBorn());

    nudge.Play();
    scene.Seconds(0.2f);
    EXPECT_GT(scene.X("Box"), stopped);
    // The second tween began at the stopped position, so going back to its start means that
    // position and not the 0 the box was loaded with.
    nudge.KillTo0();
    EXPECT_FLOAT_EQ(scene.X("Box"), stopped) << "the start of the tween it killed";
}

TEST(VelkAnimationLifetimeTest, DrawnValuesStayUntilTheNextInitialisation) {
    AnimationScene scene(Scene(R"("_playMode": 1, "isRandomnessSupported": true,
                                  "_duration": [0.2, 0.9], "_to": [2, 3])"));
    NudgeAnimation& nudge = scene.Nudge("Box");
    nudge.ReInit(false);
    const float drawn = nudge.CalculatedDuration();
    EXPECT_GE(drawn, 0.2f);
    EXPECT_LE(drawn, 0.9f);
    // Reading the value again must not draw again, or the tween and the code that waits for it
    // could disagree.
    EXPECT_EQ(nudge.CalculatedDuration(), drawn);
    EXPECT_EQ(nudge.CalculatedTo(), nudge.CalculatedTo());

    nudge.ReInit(false);
    EXPECT_NE(nudge.CalculatedDuration(), drawn) << "initialisation draws the duration anew";

    // A duration set by code replaces the range of 0.2 to 0.9, so initialising again has nothing
    // left to draw.
    nudge.SetDuration(0.25f);
    nudge.ReInit(false);
    EXPECT_EQ(nudge.CalculatedDuration(), 0.25f) << "a set duration survives";
}

TEST(VelkAnimationLifetimeTest, ReactivationDrawsOnceForTheTweenAndItsPasses) {
    AnimationScene scene(Scene(R"("isRandomnessSupported": true, "_duration": [0.2, 1.0],
                                  "_loops": -1)"));
    NudgeAnimation& nudge = scene.Nudge("Box");
    for (int activation = 0; activation < 5; ++activation) {
        scene.Object("Box").SetActive(false);
        scene.Object("Box").SetActive(true);
        // Duration(false) is the length of a single pass. If activation drew once for the tween
        // and again afterwards, the two values would differ; five rounds make a chance match
        // unlikely.
        EXPECT_EQ(nudge.CurrentTween().Duration(false), nudge.CalculatedDuration())
            << "the passes wait as long as the tween they play";
    }
}

TEST(VelkAnimationLifetimeTest, ANegativeDrawIsNotKept) {
    AnimationScene scene(
        Scene(R"("_playMode": 1, "isRandomnessSupported": true, "_to": [-2, -1])"));
    NudgeAnimation& nudge = scene.Nudge("Box");
    const float first = nudge.CalculatedTo();
    EXPECT_LT(first, 0.0f);
    // Unlike the positive values above, a draw below zero is not stored, so two reads give two
    // numbers from -2 to -1.
    EXPECT_NE(nudge.CalculatedTo(), first) << "each read draws again";
}

TEST(VelkAnimationLifetimeTest, ADurationAssetSetsTheTempo) {
    AnimationScene scene(
        Scene(R"("isDurationDataMode": true, "_durationData": {"asset": "SharedTempo"})"));
    EXPECT_EQ(scene.Nudge("Box").Duration(), engine::Vector2(0.8f, 0.8f));
    // At 0.6 s the default 0.5 s nudge would be over, so being short of 1 shows that the asset's
    // 0.8 s is in use.
    scene.Seconds(0.6f);
    EXPECT_LT(scene.X("Box"), 1.0f);
    scene.Seconds(0.2f);
    EXPECT_FLOAT_EQ(scene.X("Box"), 1.0f);
}

TEST(VelkAnimationLifetimeTest, APlayThatCannotBuildItsTweenFailsLoudlyAndMovesNothing) {
    struct Case {
        const char* fields;
        const char* error;
    };
    for (const Case c : {Case{R"("isDurationDataMode": true)", "No duration data provided!"},
                         Case{R"("failBuild": true)", "nothing to nudge"}}) {
        // Opened anew for each case and before the scene, because the tween is built during
        // loading and its error would otherwise be missed.
        engine::LogCapture log;
        AnimationScene scene(Scene(c.fields));
        scene.Seconds(0.6f);
        EXPECT_TRUE(log.ContainsError(c.error)) << log.Joined();
        EXPECT_EQ(scene.X("Box"), 0.0f);
        EXPECT_FALSE(scene.Nudge("Box").CurrentTween().IsActive());
    }
}

TEST(VelkAnimationLifetimeTest, TheUpdateTypeNeedsATween) {
    AnimationScene scene(Scene(R"("_playMode": 1)"));
    NudgeAnimation& nudge = scene.Nudge("Box");
    // Caught by hand so that the message can be compared as well as the type.
    try {
        nudge.SetUpdateType(engine::UpdateType::Manual);
        FAIL() << "no tween yet";
    } catch (const GameError& error) {
        EXPECT_STREQ(error.what(), "Cant set update type for tween if CurrentTween = null");
    }

    nudge.Play().SetUpdateType(engine::UpdateType::Manual);
    scene.Seconds(1.0f);
    EXPECT_EQ(scene.X("Box"), 0.0f) << "frames no longer move it";
    // One manual update of 0.5 s covers the whole duration, so the box goes from 0 to 1 in a
    // single call.
    scene.engine().tweens().ManualUpdate(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(scene.X("Box"), 1.0f);
}

}  // namespace
}  // namespace Velk::Animations::testing
