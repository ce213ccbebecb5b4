// Routines: their waits under different time scales, being stopped with their object, starting
// and stopping from inside, nesting and failures.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/scene/SceneApi.h"
#include "support/TestEngine.h"

namespace engine::testing {
namespace {

using ::testing::ElementsAre;

// Runs coroutines on a component and checks in which frame each of them goes on. Runner supplies
// the routines, which write to its log, and RoutineTest loads a scene with one Runner on "Holder".
// StartRoutine runs a body up to its first wait, and each engine step then resumes the routines
// whose wait is over. The tests compare the log after a known number of frames, by default 0.02 s
// each.
class Runner : public Component {
    DELVE_TYPE(Runner)
public:
    // Shared by all routines of this runner, so it also shows how they interleave.
    std::vector<std::string> log;

    // Takes its parameters by value, since a coroutine keeps copies of those in its frame.
    // References to the caller's temporaries would dangle after the first wait.
    Routine Wait(std::function<Routine()> wait, std::string done) {
        co_await wait();
        log.push_back(std::move(done));
    }
    Routine Seconds(float seconds) { co_await WaitForSeconds{seconds}; }
    Routine Realtime(float seconds) { co_await WaitForSecondsRealtime{seconds}; }
    Routine Frame() { co_await NextFrame{}; }

    // Also waits after the last entry, so a count of 2 logs twice but needs two resumes to finish.
    Routine Steps(std::string name, int count) {
        for (int i = 0; i < count; ++i) {
            log.push_back(name + std::to_string(i));
            co_await NextFrame{};
        }
    }
    Routine StopsItself() {
        log.push_back("before");
        // Does not cut off the step that is running. The routine goes on to its next co_await and
        // is not resumed from there.
        StopAllRoutines();
        log.push_back("same step");
        co_await NextFrame{};
        log.push_back("never");
    }
    Routine StartsAnother() {
        log.push_back("outer");
        // Started, not awaited: the inner routine runs to its first wait before this call returns,
        // and afterwards both go on side by side.
        StartRoutine(Steps("inner", 2));
        co_await NextFrame{};
        log.push_back("outer again");
    }
    Routine Parent() {
        log.push_back("parent");
        co_await Steps("child", 2);
        log.push_back("parent after child");
    }
    Routine Fails() {
        // Waits first, so that the exception is thrown while a frame resumes the routine and not
        // inside StartRoutine.
        co_await NextFrame{};
        throw std::runtime_error("routine broke");
    }
    Routine CatchesChild() {
        try {
            // The child fails a frame later, when it is resumed. Its exception is thrown again
            // from this co_await, so an ordinary catch works across the wait.
            co_await Fails();
        } catch (const std::runtime_error& error) {
            log.push_back(std::string("caught ") + error.what());
        }
    }
};

class RoutineTest : public ::testing::Test {
protected:
    RoutineTest()
        : engine_(TestEngine::DefaultContentRoot(),
                  [](TypeRegistry& types) { types.Register<Runner>(); }) {
        engine_.LoadText(
            R"({"objects": [{"name": "Holder", "components": [{"type": "Runner"}]}]})");
        runner_ = engine_.scene().FindObjectOfType<Runner>();
        // Gets the runner's first frame out of the way, so that the tests count only frames of
        // their own.
        engine_.Step();
    }

    // Frames until the routine logs "done", or -1 if it did not within `limit` frames.
    int FramesUntilDone(Routine routine, int limit = 300) {
        // Any log entry counts as done, so the log must be empty on entry. A routine that finished
        // without waiting would be reported as 1 too, because the log is checked only after a
        // step.
        runner_->StartRoutine(std::move(routine));
        for (int frame = 1; frame <= limit; ++frame) {
            engine_.Step();
            if (!runner_->log.empty()) {
                return frame;
            }
        }
        return -1;
    }

    TestEngine engine_;
    Runner* runner_ = nullptr;
};

// A wait, the time scale it runs under and the frame in which it should end. The 300 frames of
// FramesUntilDone cover the longest finite row, 100 frames, and turn an endless wait into -1.
struct WaitCase {
    const char* name;
    float timeScale;
    std::function<Routine(Runner&)> wait;
    int expectedFrames;  // of 0.02 s each; -1: never
};

void PrintTo(const WaitCase& c, std::ostream* out) {
    *out << c.name;
}

class RoutineWaitTest : public RoutineTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(RoutineWaitTest, ResumesAfterTheExpectedNumberOfFrames) {
    const WaitCase& c = GetParam();
    engine_.time().SetTimeScale(c.timeScale);
    Runner& runner = *runner_;
    const int frames =
        FramesUntilDone(runner.Wait([&runner, &c] { return c.wait(runner); }, "done"));
    EXPECT_EQ(frames, c.expectedFrames);
}

// One second is 1 / 0.02 = 50 frames. At half speed each frame adds only 0.01 s of game time,
// which makes 100, while a realtime wait still takes 50. At scale zero, 0.1 s of real time passes
// in 5 frames.
INSTANTIATE_TEST_SUITE_P(
    Table, RoutineWaitTest,
    ::testing::Values(
        WaitCase{"OneSecondOfGameTime", 1.0f, [](Runner& r) { return r.Seconds(1.0f); }, 50},
        WaitCase{"GameTimeAtHalfSpeed", 0.5f, [](Runner& r) { return r.Seconds(1.0f); }, 100},
        WaitCase{"GameTimeStandsStillAtZero", 0.0f, [](Runner& r) { return r.Seconds(0.1f); }, -1},
        WaitCase{"RealtimeIgnoresHalfSpeed", 0.5f, [](Runner& r) { return r.Realtime(1.0f); }, 50},
        WaitCase{"RealtimeRunsAtZero", 0.0f, [](Runner& r) { return r.Realtime(0.1f); }, 5},
        WaitCase{"NextFrame", 1.0f, [](Runner& r) { return r.Frame(); }, 1},
        WaitCase{"ZeroSecondsStillWaitsAFrame", 1.0f, [](Runner& r) { return r.Seconds(0.0f); },
                 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoutineTest, WaitUntilAndAwaitablesResumeTheFrameAfterTheyHold) {
    bool ready = false;
    // A type with an IsDone method can be awaited. It holds a pointer, so it sees the change made
    // to `ready` later on.
    struct Flag {
        const bool* value;
        bool IsDone() const { return *value; }
    };
    // The runner and the flag are passed as parameters, not captured. The lambda object is a
    // temporary that is gone once this statement ends, while parameters live on in the coroutine.
    runner_->StartRoutine([](Runner& r, bool& flag) -> Routine {
        co_await WaitUntil{[&flag] { return flag; }};
        r.log.push_back("predicate");
        co_await Flag{&flag};
        r.log.push_back("awaitable");
    }(*runner_, ready));
    engine_.Step(5);
    EXPECT_TRUE(runner_->log.empty());
    // The next step gets past the predicate only. The flag is true by then as well, but each await
    // costs at least a frame, so "awaitable" needs a second step.
    ready = true;
    engine_.Step();
    EXPECT_THAT(runner_->log, ElementsAre("predicate"));
    engine_.Step();
    EXPECT_THAT(runner_->log, ElementsAre("predicate", "awaitable"));
}

TEST_F(RoutineTest, RunsAtOnceUpToTheFirstWaitThenOncePerFrame) {
    runner_->StartRoutine(runner_->Steps("s", 3));
    EXPECT_THAT(runner_->log, ElementsAre("s0"));
    engine_.Step();
    EXPECT_THAT(runner_->log, ElementsAre("s0", "s1"));
    engine_.Step(5);
    EXPECT_THAT(runner_->log, ElementsAre("s0", "s1", "s2"));
    // A finished routine is removed from the scene's list.
    EXPECT_EQ(engine_.scene().routines().Count(), 0u);
}

TEST_F(RoutineTest, DeactivationStopsRoutinesForGood) {
    const RoutineHandle handle = runner_->StartRoutine(runner_->Steps("s", 10));
    EXPECT_TRUE(runner_->IsRoutineRunning(handle));
    runner_->gameObject().SetActive(false);
    EXPECT_FALSE(runner_->IsRoutineRunning(handle));
    // Activating the object again does not bring the routine back, so the log stays at "s0".
    runner_->gameObject().SetActive(true);
    engine_.Step(3);
    EXPECT_THAT(runner_->log, ElementsAre("s0"));
}

TEST_F(RoutineTest, DisablingTheComponentAloneKeepsThemRunning) {
    runner_->StartRoutine(runner_->Steps("s", 3));
    // Unlike deactivating the object, this leaves its routines running.
    runner_->SetEnabled(false);
    engine_.Step(2);
    EXPECT_THAT(runner_->log, ElementsAre("s0", "s1", "s2"));
}

TEST_F(RoutineTest, DestroyingTheObjectStopsThemAtOnce) {
    runner_->StartRoutine(runner_->Steps("s", 10));
    Destroy(runner_->gameObject());
    engine_.Step(3);
    EXPECT_EQ(engine_.scene().routines().Count(), 0u);
    EXPECT_EQ(engine_.scene().FindObjectOfType<Runner>(), nullptr);
}

TEST_F(RoutineTest, StartingWhileInactiveIsRefusedAndLogged) {
    runner_->gameObject().SetActive(false);
    LogCapture log;
    const RoutineHandle handle = runner_->StartRoutine(runner_->Steps("s", 3));
    EXPECT_FALSE(handle.IsSet());
    EXPECT_TRUE(log.ContainsError("routine of Runner on 'Holder' not started"));
    // Not even "s0" was logged: creating the Routine object runs none of its body, and the refused
    // start did not either.
    EXPECT_TRUE(runner_->log.empty());
}

TEST_F(RoutineTest, StoppingFromInsideEndsAtTheNextWait) {
    runner_->StartRoutine(runner_->StopsItself());
    engine_.Step(3);
    EXPECT_THAT(runner_->log, ElementsAre("before", "same step"));
}

TEST_F(RoutineTest, StartingFromInsideRunsTheNewOneAtOnce) {
    runner_->StartRoutine(runner_->StartsAnother());
    EXPECT_THAT(runner_->log, ElementsAre("outer", "inner0"));
    // Both resume in this frame in the order they were started, so "outer again" comes before
    // "inner1".
    engine_.Step();
    EXPECT_THAT(runner_->log, ElementsAre("outer", "inner0", "outer again", "inner1"));
}

TEST_F(RoutineTest, AwaitingARoutineRunsItToItsEndFirst) {
    runner_->StartRoutine(runner_->Parent());
    // The start logs "parent" and "child0", the first frame "child1". In the second frame the
    // child ends and the parent goes on at once, without losing a frame. The third step is spare.
    engine_.Step(3);
    EXPECT_THAT(runner_->log, ElementsAre("parent", "child0", "child1", "parent after child"));
}

TEST_F(RoutineTest, AFailingRoutineIsLoggedAndOthersGoOn) {
    LogCapture log;
    // Started ahead of the healthy routine, so the failure happens before that one is resumed in
    // the same frame.
    runner_->StartRoutine(runner_->Fails());
    runner_->StartRoutine(runner_->Steps("s", 3));
    engine_.Step(3);
    EXPECT_TRUE(log.ContainsError("exception in a routine of 'Holder': routine broke"));
    EXPECT_THAT(runner_->log, ElementsAre("s0", "s1", "s2"));
}

TEST_F(RoutineTest, AChildsFailureComesOutOfTheParentsAwait) {
    runner_->StartRoutine(runner_->CatchesChild());
    engine_.Step(2);
    EXPECT_THAT(runner_->log, ElementsAre("caught routine broke"));
}

}  // namespace
}  // namespace engine::testing
