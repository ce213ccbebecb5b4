// How tweens die and what survives them: dead handles, kills by target, id and all, destroyed
// targets, callbacks that make and kill tweens, failing callbacks, and reuse of pooled slots.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "TweenTestEngine.h"
#include "engine/base/Log.h"
#include "engine/scene/Reflection.h"

namespace engine::testing {
namespace {

using ::testing::ElementsAre;

// Runs tweens in a test engine at 0.02 seconds a frame and ends them in different ways: by handle,
// by target, by id, by destroying the target, or from inside their own callbacks. Handles,
// callback logs and counts of active tweens then show what died, in which order, and what kept
// running. Several tests change the set of tweens while a step is going through it, and the last
// ones watch the pool's capacity to see that slots are reused. The component here exists only to
// be a target that can be destroyed apart from its object.
class Marker : public Component {
    DELVE_TYPE(Marker)
};

class TweenLifetimeTest : public TweenTestEngine {
protected:
    // The component type is registered through the base constructor, so it is known before a test
    // adds one to an object.
    TweenLifetimeTest() : TweenTestEngine([](TypeRegistry& types) { types.Register<Marker>(); }) {}
};

TEST_F(TweenLifetimeTest, EveryOperationOnADeadHandleIsHarmless) {
    float value = 0.0f;
    Tween killed = FloatTween(value, 1.0f, 1.0f);
    killed.Kill();
    // A handle that never had a tween and one whose tween was killed must behave alike.
    for (Tween dead : {Tween(), killed}) {
        EXPECT_FALSE(dead.IsActive());
        EXPECT_FALSE(dead.IsPlaying());
        EXPECT_FALSE(dead.IsComplete());
        // A dead tween counts as done but not as complete, so waiting on IsDone ends even after a
        // kill.
        EXPECT_TRUE(dead.IsDone());
        EXPECT_EQ(dead.Elapsed(), 0.0f);
        EXPECT_EQ(dead.Duration(), 0.0f);
        EXPECT_EQ(dead.CompletedLoops(), 0);
        dead.SetDelay(1.0f).SetLoops(3).SetEase(Ease::InBack).SetRelative().SetId(4).SetId("x");
        dead.SetAutoKill(false).SetIgnoreTimeScale().SetUpdate(UpdateType::Late).From();
        dead.OnStart({}).OnUpdate({}).OnStepComplete({}).OnComplete({}).OnKill({});
        dead.Play();
        dead.Pause();
        dead.PlayBackwards();
        dead.Restart();
        dead.Rewind();
        dead.Goto(0.5f);
        dead.Complete();
        dead.Kill(true);
        // An empty sequence handle accepts the building calls too and creates nothing.
        Sequence().Append(dead).AppendInterval(1.0f).AppendCallback([] {});
    }
    // 1.2 seconds, longer than the killed tween would have run, so one brought back by a call
    // above would show in the value.
    Step(60);
    EXPECT_EQ(value, 0.0f);
    EXPECT_EQ(tweens_.ActiveCount(), 0);
}

TEST_F(TweenLifetimeTest, AHandleToAReusedSlotStaysDead) {
    float a = 0.0f;
    float b = 0.0f;
    const Tween old = FloatTween(a, 1.0f, 1.0f);
    old.Kill();
    Step();  // the slot is recycled
    const Tween fresh = FloatTween(b, 1.0f, 1.0f);
    // Both ids carry the same index, so the index alone cannot tell the old handle from the new
    // one.
    EXPECT_EQ(fresh.id().index, old.id().index);
    // These calls must not reach the tween that now lives in the slot.
    old.Kill();
    old.Pause();
    EXPECT_FALSE(old.IsActive());
    EXPECT_TRUE(fresh.IsPlaying());
}

TEST_F(TweenLifetimeTest, KillByTargetTakesTheSequencesHoldingTheTargetToo) {
    Transform& a = Spawn("A").transform();
    Transform& b = Spawn("B").transform();
    std::vector<std::string> killed;
    tweens_.Move(a, Vector3(1.0f), 1.0f).OnKill([&] { killed.push_back("move a"); });
    tweens_.Scale(a, 2.0f, 1.0f).OnKill([&] { killed.push_back("scale a"); });
    tweens_.Move(b, Vector3(1.0f), 1.0f).OnKill([&] { killed.push_back("move b"); });
    tweens_.CreateSequence()
        .Append(tweens_.Move(b, Vector3(2.0f), 1.0f))
        .Append(tweens_.Rotate(a, Vector3(90.0f), 1.0f))
        .OnKill([&] { killed.push_back("sequence"); });
    Step();
    EXPECT_TRUE(tweens_.IsTweening(a));
    // The two free tweens of A and the sequence, which counts once. Its move of B dies with it but
    // is not counted.
    EXPECT_EQ(tweens_.Kill(a), 3);
    EXPECT_THAT(killed, ElementsAre("move a", "scale a", "sequence"));
    EXPECT_FALSE(tweens_.IsTweening(a));
    // The free move of B is untouched, and is the one tween left in the count below.
    EXPECT_TRUE(tweens_.IsTweening(b));
    EXPECT_EQ(tweens_.ActiveCount(), 1);
}

TEST_F(TweenLifetimeTest, KillByTargetCanCompleteFirst) {
    Transform& a = Spawn("A").transform();
    int completions = 0;
    tweens_.Move(a, {0.0f, 3.0f, 0.0f}, 1.0f).OnComplete([&] { ++completions; });
    Step(5);
    // Passing true jumps to the end and runs OnComplete before the kill, although only 0.1 of 1.0
    // seconds has passed.
    EXPECT_EQ(tweens_.Kill(a, true), 1);
    EXPECT_EQ(a.position(), Vector3(0.0f, 3.0f, 0.0f));
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenLifetimeTest, KillByIdAndKillAll) {
    float value = 0.0f;
    FloatTween(value, 1.0f, 1.0f).SetId(7);
    FloatTween(value, 1.0f, 1.0f).SetId(7);
    FloatTween(value, 1.0f, 1.0f).SetId("hint");
    FloatTween(value, 1.0f, 1.0f).SetId(8);
    tweens_.CreateSequence().Append(FloatTween(value, 1.0f, 1.0f).SetId("hint"));
    EXPECT_EQ(tweens_.KillById(7), 2);
    // The free tween and the sequence: the id of a tween inside a sequence takes the whole
    // sequence with it.
    EXPECT_EQ(tweens_.KillById("hint"), 2);
    EXPECT_EQ(tweens_.KillById("nothing"), 0);
    // Of five top-level entries two went by number and two by name, which leaves the one with id
    // 8.
    EXPECT_EQ(tweens_.ActiveCount(), 1);
    EXPECT_EQ(tweens_.KillAll(), 1);
    EXPECT_EQ(tweens_.ActiveCount(), 0);
}

TEST_F(TweenLifetimeTest, ATweenOfADestroyedObjectIsKilledNotAppliedAndNotCompleted) {
    GameObject& object = Spawn("Doomed");
    float value = 0.0f;
    int writes = 0;
    std::vector<std::string> log;
    tweens_
        .To<float>([&] { return value; },
                   [&](float v) {
                       value = v;
                       ++writes;
                   },
                   1.0f, 0.5f)
        .SetTarget(object)
        .OnComplete([&] { log.push_back("complete"); })
        .OnKill([&] { log.push_back("kill"); });
    const Tween move = tweens_.Move(object.transform(), Vector3(5.0f), 0.5f);
    Step(5);
    // Taken before the object goes, so that a single late write by the setter would be noticed.
    const int writesBefore = writes;
    engine_.scene().Destroy(object);
    Step();
    EXPECT_EQ(writes, writesBefore);
    EXPECT_FALSE(move.IsActive());
    // Runs a full second, well past the 0.5 the tweens had, to rule out a late completion.
    Step(50);
    EXPECT_THAT(log, ElementsAre("kill"));
    EXPECT_EQ(tweens_.ActiveCount(), 0);
}

TEST_F(TweenLifetimeTest, ATweenOnADestroyedComponentDiesWithIt) {
    GameObject& object = Spawn("Holder");
    Marker& marker = object.AddComponent<Marker>();
    int calls = 0;
    const Tween call = tweens_.DelayedCall(0.1f, [&] { ++calls; }).SetTarget(marker);
    // Only the component goes; its object stays in the scene.
    engine_.scene().Destroy(marker);
    // 0.2 seconds, twice the delay of the call.
    Step(10);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(call.IsActive());
}

TEST_F(TweenLifetimeTest, ASequenceDiesWithATargetOfOneOfItsTweens) {
    GameObject& doomed = Spawn("Doomed");
    Transform& other = Spawn("Other").transform();
    int completions = 0;
    const Sequence sequence = tweens_.CreateSequence();
    sequence.Append(tweens_.Move(other, Vector3(1.0f), 0.2f))
        .Append(tweens_.Move(doomed.transform(), Vector3(1.0f), 0.2f))
        .OnComplete([&] { ++completions; });
    // At 0.1 only the first entry is running. The sequence must die although the tween of the
    // destroyed object has not been reached.
    Step(5);
    engine_.scene().Destroy(doomed);
    Step(30);
    EXPECT_FALSE(sequence.IsActive());
    EXPECT_EQ(completions, 0);
}

TEST_F(TweenLifetimeTest, ATweenMadeInACallbackStartsInTheNextFrame) {
    float first = 0.0f;
    float second = 0.0f;
    Tween made;
    FloatTween(first, 1.0f, 0.1f).OnComplete([&] { made = FloatTween(second, 1.0f, 1.0f); });
    // The first tween completes in the fifth step and makes the second one within that same step.
    Step(5);
    EXPECT_TRUE(made.IsPlaying());
    EXPECT_EQ(made.Elapsed(), 0.0f);
    Step();
    // One step of 0.02 over a duration of 1, with nothing added for the frame it was made in.
    EXPECT_NEAR(second, 0.02f, 1e-5f);
}

TEST_F(TweenLifetimeTest, ATweenCanKillItselfFromItsOwnUpdate) {
    float value = 0.0f;
    int updates = 0;
    int kills = 0;
    // Declared before the tween is made because the callback captures the handle by reference and
    // reads it only once it runs.
    Tween self;
    self = FloatTween(value, 1.0f, 1.0f)
               .OnUpdate([&] {
                   ++updates;
                   if (updates == 3) {
                       self.Kill();
                   }
               })
               .OnKill([&] { ++kills; });
    Step(10);
    // The kill takes effect at once: the seven remaining steps bring no further update.
    EXPECT_EQ(updates, 3);
    EXPECT_EQ(kills, 1);
    EXPECT_FALSE(self.IsActive());
}

TEST_F(TweenLifetimeTest, KillingEverythingFromACallbackStopsTheRestOfTheFrame) {
    float a = 0.0f;
    float b = 0.0f;
    FloatTween(a, 1.0f, 1.0f).OnUpdate([&] { tweens_.KillAll(); });
    FloatTween(b, 1.0f, 1.0f);
    Step(3);
    // The value is written before OnUpdate runs, so the first tween has moved by one step.
    EXPECT_NEAR(a, 0.02f, 1e-5f);
    // The second tween was due later in the same frame and no longer gets its turn.
    EXPECT_EQ(b, 0.0f);
    EXPECT_EQ(tweens_.ActiveCount(), 0);
}

TEST_F(TweenLifetimeTest, HundredsOfTweensMadeInACallbackAllRun) {
    // Sized once and never resized, since the tweens keep references to its elements.
    std::vector<float> values(500, 0.0f);
    float trigger = 0.0f;
    // Completes in the first step, so 500 tweens are added while that step is still in progress.
    FloatTween(trigger, 1.0f, 0.02f).OnComplete([&] {
        for (float& value : values) {
            FloatTween(value, 1.0f, 0.1f).OnComplete([&value] { value = 2.0f; });
        }
    });
    // One step for the trigger, five for the tweens of 0.1 and one to spare.
    Step(7);
    // A tween leaves its value at 1 and OnComplete then sets 2, so the count shows that every
    // completion ran, after the last write.
    EXPECT_EQ(std::count(values.begin(), values.end(), 2.0f), 500);
    EXPECT_EQ(tweens_.ActiveCount(), 0);
}

TEST_F(TweenLifetimeTest, RestartingFromOnCompleteKeepsAnAutoKillTweenAlive) {
    float value = 0.0f;
    int completions = 0;
    Tween self;
    self = FloatTween(value, 1.0f, 0.1f).OnComplete([&] {
        // The first two completions restart the tween. The third does not, and auto-kill then
        // removes it.
        if (++completions < 3) {
            self.Restart();
        }
    });
    // 0.6 seconds leaves ample room for three runs of 0.1.
    Step(30);
    EXPECT_EQ(completions, 3);
    EXPECT_FALSE(self.IsActive());
}

TEST_F(TweenLifetimeTest, ACallbackMayReplaceItself) {
    float value = 0.0f;
    std::vector<std::string> log;
    Tween self;
    self = FloatTween(value, 1.0f, 1.0f).OnUpdate([&] {
        log.push_back("first");
        // Replaces the callback that is running at this moment; the new one first runs in the next
        // step.
        self.OnUpdate([&] { log.push_back("second"); });
    });
    Step(3);
    EXPECT_THAT(log, ElementsAre("first", "second", "second"));
}

TEST_F(TweenLifetimeTest, AFailingCallbackIsLoggedAndTheTweenGoesOn) {
    LogCapture log;
    float value = 0.0f;
    int completions = 0;
    FloatTween(value, 1.0f, 0.1f)
        .OnUpdate([] { throw std::runtime_error("update broke"); })
        .OnComplete([&] { ++completions; });
    Step(5);
    EXPECT_TRUE(log.ContainsError("update broke"));
    // Each update throws, yet the tween still reaches its end and completes.
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenLifetimeTest, FailingGettersAndSettersKillTheirTweens) {
    LogCapture log;
    int completions = 0;
    const auto complete = [&] { ++completions; };
    const Tween badSetter =
        tweens_
            .To<float>([] { return 0.0f; }, [](float) { throw std::runtime_error("no"); }, 1.0f,
                       0.1f)
            .OnComplete(complete);
    const Tween badGetter =
        tweens_.To<int>([]() -> int { throw 42; }, [](int) {}, 1, 0.1f).OnComplete(complete);
    // An empty setter: the tween has nowhere to write and must not stay alive.
    const Tween noSetter = tweens_.To<float>([] { return 0.0f; }, {}, 1.0f, 0.1f);
    // Steps together with the failing tweens, to show that their errors do not stop the others.
    float survivor = 0.0f;
    FloatTween(survivor, 1.0f, 0.1f);
    Step();
    EXPECT_TRUE(log.ContainsError("setter failed"));
    EXPECT_TRUE(log.ContainsError("getter failed"));
    EXPECT_FALSE(badSetter.IsActive());
    EXPECT_FALSE(badGetter.IsActive());
    EXPECT_FALSE(noSetter.IsActive());
    Step(10);
    // A tween killed by an error does not count as completed, even after its duration has passed.
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(survivor, 1.0f);
}

TEST_F(TweenLifetimeTest, TweensInsideASequenceAreControlledOnlyThroughIt) {
    LogCapture log;
    float value = 0.0f;
    const Tween inner = FloatTween(value, 1.0f, 0.2f);
    const Sequence sequence = tweens_.CreateSequence().Append(inner);
    inner.Kill();
    inner.Pause();
    inner.SetDelay(3.0f);
    // One error for each of the three calls, none of which changes the tween.
    EXPECT_EQ(log.ErrorCount(), 3u);
    EXPECT_TRUE(inner.IsActive());
    sequence.Kill();
    EXPECT_FALSE(inner.IsActive());
}

TEST_F(TweenLifetimeTest, AdvancingTweensFromATweenCallbackIsRefused) {
    LogCapture log;
    float value = 0.0f;
    FloatTween(value, 1.0f, 1.0f).OnUpdate([&] { tweens_.ManualUpdate(1.0f, 1.0f); });
    Step();
    EXPECT_TRUE(log.ContainsError("inside a tween callback"));
}

TEST_F(TweenLifetimeTest, JoiningASequenceFromACallbackKeepsTheFramesStepsInOrder) {
    float first = 0.0f;
    float waiting = 0.0f;
    float last = 0.0f;
    Sequence made;
    const Tween joiner = FloatTween(waiting, 1.0f, 1.0f);
    joiner.Pause();  // listed, but not yet run: free to join a sequence
    // Moves the paused tween into a sequence while the step is between the first tween and the
    // last one.
    FloatTween(first, 1.0f, 1.0f).OnStart([&] { made = tweens_.CreateSequence().Append(joiner); });
    const Tween later = FloatTween(last, 1.0f, 1.0f);
    Step();
    // Exactly one step: the tween after the removed entry is neither skipped nor advanced twice.
    EXPECT_NEAR(last, 0.02f, 1e-6f);
    EXPECT_EQ(made.Elapsed(), 0.0f);  // made during the frame: its first step is the next one
    Step();
    EXPECT_NEAR(last, 0.04f, 1e-6f);
    // The sequence makes its first step in this frame and carries the joined tween along, although
    // that one was paused before.
    EXPECT_NEAR(waiting, 0.02f, 1e-6f);
    EXPECT_TRUE(later.IsPlaying());
}

TEST_F(TweenLifetimeTest, CallbacksThatCallBackWhileTheEngineShutsDownAreSafe) {
    struct CallsBackWhenDestroyed {
        // Runs when the last callback holding the object is destroyed, and then tries to kill and
        // create tweens.
        ~CallsBackWhenDestroyed() {
            if (Tweens::HasInstance()) {
                Tweens::Instance().KillAll();
                Tweens::Instance().DelayedCall(1.0f, [] {});
            }
        }
    };
    {
        // A second instance, living only in this block beside the one of the fixture.
        Tweens local(engine_.time());
        // Declared after the instance and so released before it, which leaves the callbacks as the
        // last owners. The destructor above then runs while the instance is being torn down.
        auto guard = std::make_shared<CallsBackWhenDestroyed>();
        local.DelayedCall(5.0f, [guard] {});
        local.DelayedCall(5.0f, [guard] {});
    }
    // The fixture's instance is the current one again after the inner one is gone.
    EXPECT_EQ(&Tweens::Instance(), &tweens_);
}

TEST_F(TweenLifetimeTest, KilledSlotsAreReusedWithoutWaitingForAFrame) {
    float value = 0.0f;
    for (int i = 0; i < 300; ++i) {
        FloatTween(value, 1.0f, 1.0f);
    }
    // Capacity once 300 tweens are alive together, the most this test ever needs.
    const std::size_t warm = tweens_.Capacity();
    for (int round = 0; round < 5; ++round) {
        // No step runs between the kills and the new tweens, so killed slots must be free for
        // reuse right away for the capacity to hold.
        EXPECT_EQ(tweens_.KillAll(), 300);
        for (int i = 0; i < 300; ++i) {
            FloatTween(value, 1.0f, 1.0f);
        }
    }
    EXPECT_EQ(tweens_.Capacity(), warm);
}

TEST_F(TweenLifetimeTest, ThePoolStopsGrowingOnceWarm) {
    std::vector<float> values(1000, 0.0f);
    // Makes 2000 tweens, a move and a float for each value, and runs them to their end.
    const auto burst = [&] {
        for (float& value : values) {
            tweens_.Move(Spawn("Mover").transform(), Vector3(1.0f), 0.1f);
            FloatTween(value, 1.0f, 0.1f);
        }
        // 0.12 seconds outlasts the 0.1 of the tweens, so every slot is free before the next
        // burst.
        Step(6);
    };
    burst();
    const std::size_t warm = tweens_.Capacity();
    // All 2000 were alive at once, so the pool holds at least that many.
    EXPECT_GE(warm, 2000u);
    for (int round = 0; round < 3; ++round) {
        burst();
        EXPECT_EQ(tweens_.Capacity(), warm);
    }
}

}  // namespace
}  // namespace engine::testing
