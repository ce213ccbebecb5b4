// When tweens move: loops of each type, delays, time scales, callbacks in order, and the play
// controls (seek, complete, rewind, restart, backwards, pause).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "TweenTestEngine.h"

namespace engine::testing {
namespace {

using ::testing::ElementsAre;

// Checks when tweens move and finish, mostly by stepping a linear float tween a known number of
// frames and comparing its value with the arithmetic. Tables cover loop types and time scales; the
// single tests drive delays, callbacks and the play controls through the tween handle. Handles are
// still asked after their tween has completed and been removed, as IsDone and IsActive answer then
// too. Steps add up over a test, so adding or removing one shifts the expectations after it.
class TweenTimingTest : public TweenTestEngine {
protected:
    // Frames until the tween is done, or -1 if not within `limit` frames.
    int FramesUntilDone(Tween tween, int limit = 400) {
        // Steps before it checks, so a tween that is already done gives 1, not 0. The engine has
        // then moved on by the returned number of frames, or by the whole limit on -1.
        for (int frame = 1; frame <= limit; ++frame) {
            Step();
            if (tween.IsDone()) {
                return frame;
            }
        }
        return -1;
    }
};

// One row of the loop table, for a tween from 0 to 1 with loops of 1 s.
struct LoopCase {
    const char* name;
    int loops;
    LoopType type;
    // At 1.2 s the tween is 0.2 into its second loop, where the types differ: Restart begins again
    // and gives 0.2, Yoyo comes back from 1 and gives 0.8, Incremental builds on the first loop
    // and gives 1.2.
    float valueAfter1_2s;
    // Yoyo ends at 0 after an even number of loops and at 1 after an odd one; Incremental ends at
    // the number of loops.
    float endValue;
    // Has to be loops times 50, as the test checks both this frame and the one before it.
    int frames;
};

// GoogleTest finds this overload by argument type and uses it to show the row by name instead of
// as raw bytes.
void PrintTo(const LoopCase& c, std::ostream* out) {
    *out << c.name;
}

class TweenLoopTest : public TweenTimingTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(TweenLoopTest, EndsWhereItsLoopTypeSaysWithOneStepCallbackPerLoop) {
    const LoopCase& c = GetParam();
    float value = 0.0f;
    int steps = 0;
    int completions = 0;
    const Tween tween = FloatTween(value, 1.0f, 1.0f)
                            .SetLoops(c.loops, c.type)
                            .OnStepComplete([&] { ++steps; })
                            .OnComplete([&] { ++completions; });
    Step(60);
    EXPECT_NEAR(value, c.valueAfter1_2s, 1e-4f);
    // Together with the 60 steps above this reaches the frame before the last: 60 + 89 = 149 for a
    // row of 150. The tween must still be running there and be done one step later.
    Step(c.frames - 61);
    EXPECT_FALSE(tween.IsDone());
    Step();
    EXPECT_TRUE(tween.IsDone());
    EXPECT_EQ(value, c.endValue);
    // The last loop counts as a step as well, so there are as many step callbacks as loops,
    // besides the one completion.
    EXPECT_EQ(steps, c.loops);
    EXPECT_EQ(completions, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TweenLoopTest,
    ::testing::Values(LoopCase{"RestartThrice", 3, LoopType::Restart, 0.2f, 1.0f, 150},
                      LoopCase{"YoyoTwice", 2, LoopType::Yoyo, 0.8f, 0.0f, 100},
                      LoopCase{"YoyoThrice", 3, LoopType::Yoyo, 0.8f, 1.0f, 150},
                      LoopCase{"IncrementalThrice", 3, LoopType::Incremental, 1.2f, 3.0f, 150},
                      LoopCase{"IncrementalTwice", 2, LoopType::Incremental, 1.2f, 2.0f, 100}));

TEST_F(TweenTimingTest, EndlessLoopsNeverCompleteAndCountTheirLoops) {
    float value = 0.0f;
    int steps = 0;
    const Tween tween =
        FloatTween(value, 1.0f, 0.5f).SetLoops(-1, LoopType::Yoyo).OnStepComplete([&] { ++steps; });
    // A loop of 0.5 s takes 25 frames, so 500 frames make 20 loops. With -1 loops there is no end
    // to reach, hence the infinite duration.
    Step(500);
    EXPECT_TRUE(tween.IsPlaying());
    EXPECT_FALSE(tween.IsDone());
    EXPECT_EQ(steps, 20);
    EXPECT_EQ(tween.CompletedLoops(), 20);
    EXPECT_EQ(tween.Duration(), std::numeric_limits<float>::infinity());
}

TEST_F(TweenTimingTest, ADelayHoldsTheStartAndTheStartCallback) {
    float value = 0.0f;
    int started = 0;
    const Tween tween = FloatTween(value, 1.0f, 1.0f).SetDelay(0.5f).OnStart([&] { ++started; });
    // The delay takes 25 frames. One frame short of that the tween counts as playing, yet has
    // neither started nor written anything.
    Step(24);
    EXPECT_EQ(started, 0);
    EXPECT_EQ(value, 0.0f);
    EXPECT_TRUE(tween.IsPlaying());
    Step();
    EXPECT_EQ(started, 1);
    // The 25 frames of delay do not count towards the value: 50 frames in, the tween is only
    // halfway, and it needs 25 more to finish.
    Step(25);
    EXPECT_NEAR(value, 0.5f, 1e-4f);
    EXPECT_EQ(FramesUntilDone(tween), 25);
    EXPECT_EQ(started, 1);
}

struct TimeScaleCase {
    const char* name;
    float timeScale;
    bool ignoreTimeScale;
    int frames;  // -1: never
};

void PrintTo(const TimeScaleCase& c, std::ostream* out) {
    *out << c.name;
}

class TweenTimeScaleTest : public TweenTimingTest,
                           public ::testing::WithParamInterface<TimeScaleCase> {};

TEST_P(TweenTimeScaleTest, ScaledTweensFollowTheTimeScaleUnscaledOnesDoNot) {
    const TimeScaleCase& c = GetParam();
    // The scale shortens what a frame is worth to a scaled tween: at 0.5 a frame moves it 0.01 s,
    // so one second takes 100 frames. At 0 it never moves, and the limit of 200 frames turns that
    // into -1.
    engine_.time().SetTimeScale(c.timeScale);
    float value = 0.0f;
    const Tween tween = FloatTween(value, 1.0f, 1.0f).SetIgnoreTimeScale(c.ignoreTimeScale);
    EXPECT_EQ(FramesUntilDone(tween, 200), c.frames);
}

INSTANTIATE_TEST_SUITE_P(Table, TweenTimeScaleTest,
                         ::testing::Values(TimeScaleCase{"ScaledAtOne", 1.0f, false, 50},
                                           TimeScaleCase{"ScaledAtHalf", 0.5f, false, 100},
                                           TimeScaleCase{"ScaledAtZero", 0.0f, false, -1},
                                           TimeScaleCase{"UnscaledAtHalf", 0.5f, true, 50},
                                           TimeScaleCase{"UnscaledAtZero", 0.0f, true, 50}));

TEST_F(TweenTimingTest, DelayedCallsCountRealTimeUnlessAskedNotTo) {
    // With game time stopped, only a call that counts real time can come due.
    engine_.time().SetTimeScale(0.0f);
    int realTime = 0;
    int gameTime = 0;
    tweens_.DelayedCall(1.0f, [&] { ++realTime; });
    // The final false makes this call follow the time scale, so it is still waiting after 150
    // frames.
    tweens_.DelayedCall(
        1.0f, [&] { ++gameTime; }, false);
    Step(49);
    EXPECT_EQ(realTime, 0);
    Step();
    EXPECT_EQ(realTime, 1);
    // A delayed call fires once and does not repeat, however long the engine runs on.
    Step(100);
    EXPECT_EQ(realTime, 1);
    EXPECT_EQ(gameTime, 0);
}

TEST_F(TweenTimingTest, CallbacksComeInLifecycleOrder) {
    float value = 0.0f;
    std::vector<std::string> log;
    FloatTween(value, 1.0f, 0.04f)
        .SetLoops(2)
        .OnStart([&] { log.push_back("start"); })
        .OnUpdate([&] { log.push_back("update"); })
        .OnStepComplete([&] { log.push_back("step"); })
        .OnComplete([&] { log.push_back("complete"); })
        .OnKill([&] { log.push_back("kill"); });
    // Two loops of two frames give four updates. At the turn between loops the step callback comes
    // before that frame's update; at the very end the update comes first, then step, complete and
    // kill. The fifth frame adds nothing, because the tween is gone.
    Step(5);
    EXPECT_THAT(log, ElementsAre("start", "update", "step", "update", "update", "update", "step",
                                 "complete", "kill"));
}

TEST_F(TweenTimingTest, AZeroLengthTweenCompletesInItsFirstStep) {
    float value = 0.0f;
    int completions = 0;
    const Tween tween = FloatTween(value, 4.0f, 0.0f).OnComplete([&] { ++completions; });
    // A length of 0 still waits for a frame instead of completing on creation, and then writes the
    // exact end value.
    EXPECT_EQ(FramesUntilDone(tween), 1);
    EXPECT_EQ(value, 4.0f);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTimingTest, GotoAppliesAtOnceAndPausesUnlessToldToPlay) {
    float value = 0.0f;
    const Tween tween = FloatTween(value, 1.0f, 1.0f).SetDelay(5.0f);
    // The position is counted without the delay: 0.25 s gives 0.25 at once, though 5 s of delay
    // have not passed.
    tween.Goto(0.25f);
    EXPECT_NEAR(value, 0.25f, 1e-6f);
    EXPECT_FALSE(tween.IsPlaying());
    Step(10);
    EXPECT_NEAR(value, 0.25f, 1e-6f);
    // Told to play, the tween goes straight on from 0.5 without waiting for the delay. Five frames
    // add 0.1, and Elapsed leaves the delay out as well.
    tween.Goto(0.5f, true);
    Step(5);
    EXPECT_NEAR(value, 0.6f, 1e-4f);
    EXPECT_NEAR(tween.Elapsed(), 0.6f, 1e-4f);
}

TEST_F(TweenTimingTest, CompleteJumpsToTheEndAndAutoKills) {
    float value = 0.0f;
    int completions = 0;
    const Tween tween =
        FloatTween(value, 3.0f, 1.0f).SetLoops(2).OnComplete([&] { ++completions; });
    Step(10);
    // Called in the first of two loops, it skips the rest of both and raises the completion once.
    // The handle then reports the tween as done but no longer active.
    tween.Complete();
    EXPECT_EQ(value, 3.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_TRUE(tween.IsDone());
}

TEST_F(TweenTimingTest, WithoutAutoKillACompletedTweenStaysUntilRestartedOrRewound) {
    float value = 0.0f;
    int completions = 0;
    const Tween tween =
        FloatTween(value, 1.0f, 0.2f).SetDelay(0.1f).SetAutoKill(false).OnComplete([&] {
            ++completions;
        });
    // 5 frames of delay and 10 of tweening. Without SetAutoKill(false) the tween would be gone
    // here and could not be restarted.
    Step(15);
    EXPECT_TRUE(tween.IsActive());
    EXPECT_TRUE(tween.IsComplete());
    tween.Play();  // a completed tween stays completed
    Step(3);
    EXPECT_EQ(value, 1.0f);
    EXPECT_FALSE(tween.IsPlaying());

    tween.Restart();  // from the start, delay included
    Step(5);
    EXPECT_EQ(value, 0.0f);
    Step(5);
    EXPECT_NEAR(value, 0.5f, 1e-4f);
    Step(5);
    // The second completion comes from the restart. Calling Play on the completed tween above
    // raised none.
    EXPECT_EQ(completions, 2);

    // Unlike Restart, this leaves the tween paused at its start value until something plays it
    // again.
    tween.Rewind();
    EXPECT_EQ(value, 0.0f);
    EXPECT_FALSE(tween.IsPlaying());
    EXPECT_FALSE(tween.IsDone());
    tween.Restart(false);  // no delay this time
    Step(5);
    EXPECT_NEAR(value, 0.5f, 1e-4f);
}

TEST_F(TweenTimingTest, PlayingBackwardsReturnsToTheStartAndPauses) {
    float value = 0.0f;
    const Tween tween = FloatTween(value, 1.0f, 0.5f).SetAutoKill(false);
    Step(25);
    ASSERT_TRUE(tween.IsComplete());
    tween.PlayBackwards();
    EXPECT_TRUE(tween.IsBackwards());
    EXPECT_FALSE(tween.IsComplete());
    // Ten frames are 0.2 s of the 0.5 s length, so the value falls from 1 by 0.4 to 0.6.
    Step(10);
    EXPECT_NEAR(value, 0.6f, 1e-4f);
    // Only 15 frames are left to the start. The other five must not push the value below 0, as the
    // tween pauses there.
    Step(20);
    EXPECT_EQ(value, 0.0f);
    EXPECT_FALSE(tween.IsPlaying());
    tween.PlayForward();
    Step(25);
    EXPECT_EQ(value, 1.0f);
}

TEST_F(TweenTimingTest, PauseHoldsTheTweenAndPlayResumesIt) {
    float value = 0.0f;
    const Tween tween = FloatTween(value, 1.0f, 1.0f);
    Step(10);
    tween.Pause();
    EXPECT_FALSE(tween.IsPlaying());
    Step(10);
    EXPECT_NEAR(value, 0.2f, 1e-4f);
    // Resumes from 0.2, where the pause held it; the ten paused frames are not caught up.
    tween.TogglePause();
    Step(10);
    EXPECT_NEAR(value, 0.4f, 1e-4f);
    EXPECT_EQ(tweens_.PlayingCount(), 1);
}

TEST_F(TweenTimingTest, KillingWithCompletionRaisesItWithoutDoesNot) {
    float completed = 0.0f;
    float killed = 0.0f;
    std::vector<std::string> log;
    const Tween a = FloatTween(completed, 1.0f, 1.0f).OnComplete([&] { log.push_back("a done"); });
    const Tween b =
        FloatTween(killed, 1.0f, 1.0f).OnComplete([&] { log.push_back("b done"); }).OnKill([&] {
            log.push_back("b killed");
        });
    Step(10);
    // Killing with true first moves the value to its end and raises the completion. The plain kill
    // leaves the value where it was, at 0.2, and raises only the kill callback.
    a.Kill(true);
    b.Kill();
    EXPECT_EQ(completed, 1.0f);
    EXPECT_NEAR(killed, 0.2f, 1e-4f);
    EXPECT_THAT(log, ElementsAre("a done", "b killed"));
}

TEST_F(TweenTimingTest, FixedManualAndLatePassesAdvanceOnlyTheirTweens) {
    float normal = 0.0f;
    float manual = 0.0f;
    float fixed = 0.0f;
    FloatTween(normal, 1.0f, 1.0f);
    FloatTween(manual, 1.0f, 1.0f).SetUpdate(UpdateType::Manual);
    FloatTween(fixed, 1.0f, 1.0f).SetUpdate(UpdateType::Fixed);
    // Half a frame, so the fixed pass runs about twice per frame and still covers the same 0.2 s
    // in ten frames. The looser tolerance below stays well under one fixed step of 0.01.
    engine_.time().SetFixedDeltaTime(0.01f);
    Step(10);
    EXPECT_NEAR(normal, 0.2f, 1e-4f);
    EXPECT_NEAR(fixed, 0.2f, 1e-3f);
    EXPECT_EQ(manual, 0.0f);
    // The second argument does not move this tween, which was not set to ignore the time scale;
    // the first one does, in the next call. Engine frames alone leave it at 0.
    tweens_.ManualUpdate(0.0f, 0.3f);
    EXPECT_EQ(manual, 0.0f);
    tweens_.ManualUpdate(0.3f, 0.0f);
    EXPECT_NEAR(manual, 0.3f, 1e-4f);
}

}  // namespace
}  // namespace engine::testing
