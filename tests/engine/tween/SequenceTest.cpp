// Sequences: where appended, joined, inserted and interval entries sit on the timeline, when their
// callbacks run, how they loop, and what they refuse.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "TweenTestEngine.h"
#include "engine/base/Log.h"

namespace engine::testing {
namespace {

using ::testing::ElementsAre;

// Builds sequences through the tween engine and advances them frame by frame, 0.02 seconds each,
// comparing values and callback frames with positions on the timeline. Record makes callbacks that
// append a name and the current frame_ to log_, and StepCounted keeps frame_ in step with the
// engine. A test that uses Record therefore has to advance with StepCounted, since a plain Step
// leaves frame_ behind. The remaining tests need only values and counts and step directly.
class TweenSequenceTest : public TweenTestEngine {
protected:
    // Frame numbers at which each named callback ran.
    std::function<void()> Record(const char* name) {
        // Only the pointer to the name is captured, so it must outlive the callback; the tests
        // pass string literals.
        return [this, name] { log_.push_back(std::string(name) + "@" + std::to_string(frame_)); };
    }
    void StepCounted(int frames) {
        for (int i = 0; i < frames; ++i) {
            // Counted before the step, so callbacks of the very first step are logged as frame 1.
            ++frame_;
            Step();
        }
    }

    std::vector<std::string> log_;
    int frame_ = 0;
};

TEST_F(TweenSequenceTest, EntriesSitWhereAppendJoinInsertAndIntervalsPutThem) {
    Transform& mover = Spawn("Mover").transform();
    float extra = 0.0f;
    const Sequence sequence = tweens_.CreateSequence();
    sequence
        .Append(tweens_.MoveX(mover, 1.0f, 0.2f).SetEase(Ease::Linear))  // 0.0 - 0.2
        .Join(tweens_.Scale(mover, 3.0f, 0.2f).SetEase(Ease::Linear))    // 0.0 - 0.2
        .AppendInterval(0.1f)                                            // to 0.3
        .AppendCallback(Record("a"))                                     // 0.3
        .Append(tweens_.MoveY(mover, 3.0f, 0.2f).SetEase(Ease::Linear))  // 0.3 - 0.5
        .Insert(0.1f, FloatTween(extra, 1.0f, 0.1f))                     // 0.1 - 0.2
        .InsertCallback(0.4f, Record("b"))                               // 0.4
        .PrependInterval(0.1f);                                          // all +0.1
    sequence.OnComplete(Record("done"));
    EXPECT_NEAR(sequence.Duration(), 0.6f, 1e-6f);

    // The prepended 0.1 delays everything, so the first pair is 0.1 into its 0.2: x is at 0.5 and
    // the scale, going from 1 to 3, at 2.
    StepCounted(10);  // 0.2: half way through the first pair
    EXPECT_NEAR(mover.position().x, 0.5f, 1e-4f);
    EXPECT_NEAR(mover.localScale().x, 2.0f, 1e-4f);
    // The inserted tween now starts at 0.1 + 0.1 = 0.2, which is this very moment, so it has not
    // moved yet.
    EXPECT_EQ(extra, 0.0f);
    StepCounted(2);  // 0.24
    // 0.04 into a tween of 0.1.
    EXPECT_NEAR(extra, 0.4f, 1e-4f);
    StepCounted(13);  // 0.5
    EXPECT_NEAR(mover.position().x, 1.0f, 1e-4f);
    // MoveY begins at 0.3 + 0.1 = 0.4 and is half way to 3 at 0.5.
    EXPECT_NEAR(mover.position().y, 1.5f, 1e-4f);
    StepCounted(10);
    // Shifted by 0.1, "a" falls at 0.4, "b" at 0.5 and the end at 0.6, which are frames 20, 25 and
    // 30.
    EXPECT_THAT(log_, ElementsAre("a@20", "b@25", "done@30"));
    EXPECT_EQ(mover.position(), Vector3(1.0f, 3.0f, 0.0f));
    EXPECT_FALSE(sequence.IsActive());
}

TEST_F(TweenSequenceTest, JoinWithoutEntriesStartsAtZeroAndJoinsTheLastEntry) {
    float a = 0.0f;
    float b = 0.0f;
    float c = 0.0f;
    tweens_.CreateSequence()
        .Join(FloatTween(a, 1.0f, 0.2f))
        .Append(FloatTween(b, 1.0f, 0.2f))
        .Join(FloatTween(c, 1.0f, 0.4f));
    // The second tween starts at 0.2, where the first ends, and the third joins it there: 0.1 of
    // 0.2 is a half, 0.1 of 0.4 a quarter.
    Step(15);  // 0.3
    EXPECT_EQ(a, 1.0f);
    EXPECT_NEAR(b, 0.5f, 1e-4f);
    EXPECT_NEAR(c, 0.25f, 1e-4f);
}

TEST_F(TweenSequenceTest, ATweenInASequenceTakesItsStartWhenReached) {
    Transform& mover = Spawn("Mover").transform();
    tweens_.CreateSequence()
        .Append(tweens_.Move(mover, {1.0f, 0.0f, 0.0f}, 0.2f))
        .Append(tweens_.Move(mover, {0.0f, 1.0f, 0.0f}, 0.2f).SetRelative());
    Step(20);
    // The relative move adds to the position the first move reached. Had it taken its start when
    // it was built, x would not stay at 1.
    EXPECT_EQ(mover.position(), Vector3(1.0f, 1.0f, 0.0f));
}

TEST_F(TweenSequenceTest, RestartLoopsReplayEveryEntryAndCallback) {
    float value = 0.0f;
    int steps = 0;
    const Sequence sequence = tweens_.CreateSequence();
    sequence.AppendCallback(Record("start"))
        .Append(FloatTween(value, 1.0f, 0.2f))
        .AppendCallback(Record("end"))
        .SetLoops(2)
        .OnStepComplete([&] { ++steps; });
    // One loop lasts 0.2, so this is 0.1 into the second and the value has started again from 0.
    StepCounted(15);  // 0.3: half way through the second loop
    EXPECT_NEAR(value, 0.5f, 1e-4f);
    StepCounted(5);
    // The second loop begins in the frame the first one ends.
    EXPECT_THAT(log_, ElementsAre("start@1", "end@10", "start@10", "end@20"));
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(value, 1.0f);
}

TEST_F(TweenSequenceTest, YoyoLoopsPlayBackAndRunCallbacksOnlyForwards) {
    Transform& mover = Spawn("Mover").transform();
    const Sequence sequence = tweens_.CreateSequence();
    sequence.Append(tweens_.MoveX(mover, 2.0f, 0.2f).SetEase(Ease::Linear))
        .AppendCallback(Record("middle"))
        .Append(tweens_.MoveY(mover, 2.0f, 0.2f).SetEase(Ease::Linear))
        .SetLoops(2, LoopType::Yoyo);
    // 0.4 forwards and then 0.1 backwards: y is half way down again, while x keeps its end value
    // because its entry has not been reached on the way back.
    StepCounted(25);  // back half way through the second entry
    EXPECT_NEAR(mover.position().y, 1.0f, 1e-4f);
    EXPECT_NEAR(mover.position().x, 2.0f, 1e-4f);
    StepCounted(15);
    EXPECT_EQ(mover.position(), Vector3(0.0f));
    // The way back passes the callback's position near frame 30 without running it again.
    EXPECT_THAT(log_, ElementsAre("middle@10"));
    EXPECT_FALSE(sequence.IsActive());
}

TEST_F(TweenSequenceTest, NestedSequencesPlayOnTheirParentsTimeline) {
    float inner = 0.0f;
    float outer = 0.0f;
    const Sequence child =
        tweens_.CreateSequence().AppendInterval(0.1f).Append(FloatTween(inner, 1.0f, 0.2f));
    tweens_.CreateSequence().Append(FloatTween(outer, 1.0f, 0.2f)).Append(child);
    // The child starts at 0.2, after the outer tween, and its own interval adds 0.1.
    Step(20);  // 0.4: the inner tween started at 0.3
    EXPECT_EQ(outer, 1.0f);
    EXPECT_NEAR(inner, 0.5f, 1e-4f);
    Step(5);
    EXPECT_EQ(inner, 1.0f);
    EXPECT_EQ(tweens_.ActiveCount(), 0);
}

TEST_F(TweenSequenceTest, KillingASequenceKillsWhatItHolds) {
    float value = 0.0f;
    std::vector<std::string> killed;
    const Tween inner = FloatTween(value, 1.0f, 1.0f).OnKill([&] { killed.push_back("inner"); });
    const Sequence sequence = tweens_.CreateSequence();
    sequence.Append(inner).OnKill([&] { killed.push_back("sequence"); });
    Step(10);
    sequence.Kill();
    EXPECT_FALSE(inner.IsActive());
    // The held tween reports its end before the sequence does.
    EXPECT_THAT(killed, ElementsAre("inner", "sequence"));
    // Remembers where the tween stood, to show that further steps no longer write to it.
    const float reached = value;
    Step(10);
    EXPECT_EQ(value, reached);
}

TEST_F(TweenSequenceTest, RestartAndCompleteActOnTheWholeTimeline) {
    Transform& mover = Spawn("Mover").transform();
    int calls = 0;
    const Sequence sequence = tweens_.CreateSequence();
    sequence.Append(tweens_.MoveX(mover, 1.0f, 0.2f))
        .AppendCallback([&] { ++calls; })
        .Append(tweens_.MoveX(mover, 4.0f, 0.2f))
        .SetAutoKill(false);
    // At 0.3 the callback at 0.2 has run once and the second move is under way.
    Step(15);
    // Restarting puts x back to where the first move began, not to where the second one did.
    sequence.Restart();
    EXPECT_EQ(mover.position().x, 0.0f);
    sequence.Complete();
    EXPECT_EQ(mover.position().x, 4.0f);
    // Complete passes the callback on its jump to the end and runs it a second time.
    EXPECT_EQ(calls, 2);
    // Needs auto-kill turned off above, since a dead handle answers false here.
    EXPECT_TRUE(sequence.IsComplete());
}

TEST_F(TweenSequenceTest, AnEmptySequenceCompletesInItsFirstStep) {
    int completions = 0;
    tweens_.CreateSequence().OnComplete([&] { ++completions; });
    Step();
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenSequenceTest, BuildingMistakesAreRefusedAndReported) {
    LogCapture log;
    float value = 0.0f;
    const Sequence sequence = tweens_.CreateSequence();
    sequence.Pause();  // kept from running, so that it can still be built
    sequence.Append(sequence);
    const Tween ran = FloatTween(value, 1.0f, 1.0f);
    const Tween endless = FloatTween(value, 1.0f, 0.1f).SetLoops(-1);
    // Both free tweens run in this step, which bars them from joining a sequence later.
    Step();
    sequence.Append(ran);
    const Sequence other = tweens_.CreateSequence();
    const Tween shared = FloatTween(value, 2.0f, 0.1f);
    other.Append(shared);
    sequence.Append(shared);
    // One error each for the sequence appended to itself, the tween that had run and the tween
    // another sequence holds.
    EXPECT_EQ(log.ErrorCount(), 3u);
    EXPECT_TRUE(log.ContainsError("contain itself"));
    EXPECT_TRUE(log.ContainsError("already run"));
    EXPECT_TRUE(log.ContainsError("in a sequence already"));

    log.Clear();
    other.Append(endless);  // the endless tween ran already: refused
    // Made after the step, so it has not run and the complaint can only be about its loops.
    const Tween fresh = FloatTween(value, 1.0f, 0.1f).SetLoops(-1);
    other.Append(fresh);
    EXPECT_TRUE(log.ContainsError("endless loops"));
    // 0.1 from the shared tween and 0.1 from the fresh one: the endless tween is reported, yet
    // takes up the length of a single pass.
    EXPECT_NEAR(other.Duration(), 0.2f, 1e-6f);
    // Starts the other sequence, after which its timeline can no longer be extended.
    Step();
    other.AppendInterval(1.0f);
    EXPECT_TRUE(log.ContainsError("once it has started"));
}

}  // namespace
}  // namespace engine::testing
