// One-shot plays of an animation: the defaults, activation versus script, start delays, replays of
// finished and relative animations, and the completion callbacks a play carries.
#include <gtest/gtest.h>

#include "AnimationScene.h"
#include "engine/tween/Ease.h"

namespace Velk::Animations::testing {
namespace {

// Plays Box's NudgeAnimation once or a few times and compares x, the number of tweens built, the
// hooks and the callbacks with what the elapsed frames should give. PlayScene puts the given JSON
// members into Box's fields; Hidden is an inactive object that a test can name as target through
// ref 9. With empty fields the animation starts on load, while play mode 1 leaves the start to the
// test. Most waits are 0.6 s, just over the default 0.5 s play.
std::string PlayScene(std::string_view fields) {
    return fmt::format(R"({{"objects": [
        {{"name": "Box", "components": [{{"type": "NudgeAnimation", "fields": {{{}}}}}]}},
        {{"name": "Hidden", "id": 9, "active": false}}]}})",
                       fields);
}

TEST(VelkAnimationPlayTest, AFreshAnimationPlaysOnceOverHalfASecondToOneWithInOutSine) {
    AnimationScene scene(PlayScene(""));
    int completions = 0;
    engine::Subscription counting =
        scene.Nudge("Box").Completed().Subscribe([&] { ++completions; });

    // Twelve frames of 0.02 s are 0.24 s, which is 0.48 of the half second. The 13 frames that
    // follow make 25, exactly the full duration.
    scene.Seconds(0.24f);
    EXPECT_NEAR(scene.X("Box"), engine::EaseValue(engine::Ease::InOutSine, 0.48f), 1e-4f);
    scene.Seconds(0.26f);
    EXPECT_FLOAT_EQ(scene.X("Box"), 1.0f);
    EXPECT_EQ(completions, 1);
    scene.Seconds(1.0f);
    EXPECT_EQ(completions, 1) << "a one-shot completes once";
    EXPECT_TRUE(scene.Nudge("Box").CurrentTween().IsActive()) << "kept for replays";
    EXPECT_EQ(scene.Nudge("Box").Ease(), engine::Ease::InOutSine);
}

TEST(VelkAnimationPlayTest, AScriptedAnimationWaitsForItsCaller) {
    AnimationScene scene(PlayScene(R"("_playMode": 1)"));
    scene.Seconds(1.0f);
    EXPECT_EQ(scene.Nudge("Box").builds, 0);
    EXPECT_EQ(scene.X("Box"), 0.0f);

    scene.Nudge("Box").Play();
    scene.Seconds(0.5f);
    EXPECT_FLOAT_EQ(scene.X("Box"), 1.0f);
}

TEST(VelkAnimationPlayTest, ASecondPlayBeforeTheDelayIsOverWaitsTheWholeDelayAgain) {
    AnimationScene scene(PlayScene(R"("_playMode": 1, "startDelay": 0.5)"));
    NudgeAnimation& nudge = scene.Nudge("Box");
    nudge.Play();
    scene.Seconds(0.3f);
    nudge.Play();
    scene.Seconds(0.4f);  // 0.7 s after the first play, 0.4 s after the second
    EXPECT_EQ(scene.X("Box"), 0.0f);
    EXPECT_EQ(nudge.builds, 0) << "the first play routine was stopped before building";
    scene.Seconds(0.2f);
    EXPECT_GT(scene.X("Box"), 0.0f);
    scene.Seconds(0.5f);
    EXPECT_FLOAT_EQ(scene.X("Box"), 1.0f);

    nudge.Restart();
    // One frame is 0.04 of the duration, where InOutSine gives about 0.004, so x is back near 0
    // and no longer at the 1 it had reached.
    scene.engine().Step();
    EXPECT_LT(scene.X("Box"), 0.05f) << "no start delay once a play has started";
}

TEST(VelkAnimationPlayTest, AFinishedOneShotStaysPutOnPlayAndReplaysOnRestartOrReactivation) {
    AnimationScene scene(PlayScene(""));
    NudgeAnimation& nudge = scene.Nudge("Box");
    engine::Transform& box = scene.Object("Box").transform();
    scene.Seconds(0.6f);

    // An x of 5 is neither the start nor the end value, so it shows whether Play moves the box at
    // all.
    box.SetLocalPosition({5.0f, 0.0f, 0.0f});
    nudge.Play();
    scene.Seconds(0.6f);
    EXPECT_EQ(scene.X("Box"), 5.0f) << "its tween is complete and is not rebuilt";

    nudge.Restart();
    scene.Seconds(0.24f);
    // InOutSine at 0.48 is (1 - cos(0.48 pi)) / 2 = 0.4686, which is x itself when the start is 0.
    // Starting from the 5 set above would give about 3.13.
    EXPECT_NEAR(scene.X("Box"), 0.4686f, 1e-3f) << "replayed from the start value it began with";
    scene.Seconds(0.3f);
    EXPECT_FLOAT_EQ(scene.X("Box"), 1.0f);
    EXPECT_EQ(nudge.builds, 1);

    scene.Object("Box").SetActive(false);
    box.SetLocalPosition({3.0f, 0.0f, 0.0f});
    // No frame is stepped before the next two checks: the rebuild and the return to the old start
    // happen within SetActive.
    scene.Object("Box").SetActive(true);
    EXPECT_EQ(nudge.builds, 2) << "re-activation rebuilds the tween";
    EXPECT_EQ(scene.X("Box"), 0.0f) << "after putting the target back to the old start";
    scene.Seconds(0.5f);
    EXPECT_FLOAT_EQ(scene.X("Box"), 1.0f);
}

TEST(VelkAnimationPlayTest, ARelativeOneShotBuildsOnEveryPlayAndCompletesOnlyAfterTheFirst) {
    AnimationScene scene(PlayScene(R"("_playMode": 1, "_isRelative": true)"));
    NudgeAnimation& nudge = scene.Nudge("Box");
    int completions = 0;
    engine::Subscription counting = nudge.Completed().Subscribe([&] { ++completions; });

    // Each play moves x on by 1 from where the last one ended, so x and the number of builds both
    // equal the play number.
    for (int play = 1; play <= 3; ++play) {
        nudge.Play();
        scene.Seconds(0.6f);
        EXPECT_FLOAT_EQ(scene.X("Box"), static_cast<float>(play)) << "play " << play;
        EXPECT_EQ(nudge.builds, play);
    }
    EXPECT_EQ(completions, 1);
    EXPECT_LE(scene.engine().tweens().ActiveCount(), 1) << "replaced tweens are let go";
}

TEST(VelkAnimationPlayTest, HooksRunBeforeEveryPlayAndTheFirstOneSinceAReset) {
    AnimationScene scene(PlayScene(R"("_playMode": 1)"));
    NudgeAnimation& nudge = scene.Nudge("Box");
    nudge.Play();
    nudge.Play();
    nudge.ReInit(false);
    nudge.Play();
    nudge.SetTarget(&scene.Object("Box").transform());
    // Nothing is stepped before this check, so these hooks run inside the calls themselves. The
    // two plays give first, play, play; ReInit adds reset and makes the next play a first one
    // again.
    EXPECT_EQ(nudge.hooks, (std::vector<std::string>{"first", "play", "play", "reset", "first",
                                                     "play", "target"}));
}

TEST(VelkAnimationPlayTest, PlayWithAnEndPointAddsItsCallbackEachTime) {
    AnimationScene scene(PlayScene(R"("_playMode": 1)"));
    NudgeAnimation& nudge = scene.Nudge("Box");
    int first = 0;
    int second = 0;
    nudge.Play({1.0f, 2.0f, 3.0f}, [&] { ++first; });
    scene.Seconds(0.6f);
    nudge.Play({1.0f, 2.0f, 3.0f}, [&] { ++second; });
    scene.Seconds(0.6f);
    // The first callback stays subscribed, so the second completion calls both: first counts 1 +
    // 1, second just 1.
    EXPECT_EQ(first, 2) << "subscriptions accumulate over calls";
    EXPECT_EQ(second, 1);
    EXPECT_EQ(nudge.builds, 2) << "each call rebuilds the tween";
}

TEST(VelkAnimationPlayTest, PlayingAnInactiveTargetDoesNothingAndSaysNothing) {
    // Ref 9 makes the inactive Hidden the target, while Box, which carries the animation, is
    // active.
    AnimationScene scene(PlayScene(R"("_playMode": 1, "_target": {"ref": 9})"));
    engine::LogCapture log;
    NudgeAnimation& nudge = scene.Nudge("Box");
    nudge.Play();
    scene.Seconds(0.6f);
    EXPECT_EQ(nudge.builds, 0);
    // A play that is turned away must not use up the first play, so the animation still counts as
    // just born.
    EXPECT_TRUE(nudge.IsJustBorn());
    EXPECT_EQ(log.ErrorCount(), 0u) << log.Joined();

    scene.Object("Box").SetActive(false);
    nudge.Play();
    EXPECT_EQ(log.ErrorCount(), 0u) << "not even from its own inactive object";
}

TEST(VelkAnimationPlayTest, TickIsRaisedOnEveryUpdateOfTheTween) {
    AnimationScene scene(PlayScene(""));
    int ticks = 0;
    engine::Subscription counting = scene.Nudge("Box").Tick().Subscribe([&] { ++ticks; });
    scene.Seconds(1.0f);
    // 0.5 s / 0.02 s = 25 frames; the other 25 of the second stepped add nothing.
    EXPECT_EQ(ticks, 25) << "one per frame of the half second, none after it";
}

TEST(VelkAnimationPlayTest, TheFromFlagIsHandedToTheSubclass) {
    // With the flag set, NudgeAnimation calls From on its tween, so x runs from 4 back to 0: still
    // close to 4 after one frame, and at 0 once the half second is over.
    AnimationScene scene(PlayScene(R"("_isFrom": true, "to": 4)"));
    scene.engine().Step();
    EXPECT_GT(scene.X("Box"), 3.5f);
    scene.Seconds(0.5f);
    EXPECT_FLOAT_EQ(scene.X("Box"), 0.0f);
}

}  // namespace
}  // namespace Velk::Animations::testing
