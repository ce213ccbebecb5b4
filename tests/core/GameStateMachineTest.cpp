// The state machine: the transition rule, re-pushed instances, subscriptions and how the two
// modes treat failing, empty and removed subscriptions.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CoreTestScene.h"
#include "core/CommonGameplayFacade.h"
#include "core/GameStateMachine.h"

namespace Velk::Core::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Drives a GameStateMachine in a small scene by pushing states and records what it accepts, logs
// and tells its subscribers. A push is checked against the last state; if accepted, it is recorded
// first and then told to matching subscriptions in order, all before Push returns. The fixture
// loads the scene and holds the machine, while Listener and Other serve as owners whose lifetime
// decides whether their callbacks still run. ModeTest repeats the cases where default and
// optimized mode differ.
constexpr const char* kMachineScene = R"({"objects": [
    {"name": "Machine", "components": [{"type": "GameStateMachine"}]},
    {"name": "Listener"}, {"name": "Other"}]})";

// Turns the short names used in the tables into a new state object per call. An unknown name
// throws, so a typing error in a table fails the test instead of skipping a push.
std::shared_ptr<GameState> Make(std::string_view kind) {
    if (kind == "Run") return std::make_shared<RunningState>();
    if (kind == "Pause") return std::make_shared<PauseState>();
    if (kind == "Win") return std::make_shared<WinState>();
    if (kind == "Lose") return std::make_shared<LoseState>();
    if (kind == "Loading") return std::make_shared<SceneLoading>();
    if (kind == "A") return std::make_shared<CustomStateA>();
    if (kind == "B") return std::make_shared<CustomStateB>();
    if (kind == "C") return std::make_shared<CustomStateC>();
    throw std::invalid_argument("unknown kind");
}

class MachineTest : public ::testing::Test {
protected:
    // The default argument lets this serve as the default constructor for the plain and table
    // tests, while ModeTest passes its parameter. The mode goes into the content from which the
    // scene is built, so a test cannot choose it later.
    explicit MachineTest(bool optimized = false)
        : scene_(CoreContent{optimized, true, {{"Main", kMachineScene}}}) {
        scene_.engine().Load("Main");
        machine_ = scene_.Object("Machine").GetComponent<GameStateMachine>();
    }

    engine::GameObject* Listener() { return &scene_.Object("Listener"); }
    // Keeps the error lines in the order they were written, so that lines of other levels do not
    // disturb the exact comparisons.
    std::vector<std::string> Errors(const engine::LogCapture& log) {
        std::vector<std::string> errors;
        for (const auto& line : log.Lines()) {
            if (line.level == engine::LogLevel::Error) {
                errors.push_back(line.text);
            }
        }
        return errors;
    }

    CoreTestScene scene_;
    GameStateMachine* machine_ = nullptr;
};

// One row of the transition table. The accepted list has one entry per push, and errors has one
// line per refused push.
struct TransitionCase {
    std::vector<std::string> pushes;
    std::vector<bool> accepted;
    std::vector<std::string> errors;
};

// GoogleTest finds this through the type's namespace and prints the pushed kinds when a row fails.
void PrintTo(const TransitionCase& c, std::ostream* out) {
    for (const auto& kind : c.pushes) {
        *out << kind << ' ';
    }
}

class TransitionTest : public MachineTest, public ::testing::WithParamInterface<TransitionCase> {};

TEST_P(TransitionTest, AcceptsOrRefusesByTheLastState) {
    const TransitionCase& c = GetParam();
    engine::LogCapture log;
    std::vector<bool> accepted;
    // Push gives no result that is used here, so acceptance is read from the recorded list: it
    // grows by one state or stays as it was. The false argument asks for refusals to be logged as
    // errors.
    for (const std::string& kind : c.pushes) {
        const std::size_t before = machine_->StatesForEditor().size();
        machine_->Push(Make(kind), false);
        accepted.push_back(machine_->StatesForEditor().size() > before);
    }
    EXPECT_THAT(accepted, ElementsAreArray(c.accepted));
    EXPECT_THAT(Errors(log), ElementsAreArray(c.errors));
}

// A win or a loss cannot directly follow a win or a loss, but one custom state between them lifts
// the ban, since the rule looks at the last state alone. Thus Win, A, Lose is accepted in full
// while Win, Lose stops at the second push. CustomStateC may follow itself, RunningState may not.
// In the last row Run, Win and Loading pass, then A is refused because SceneLoading is last.
INSTANTIATE_TEST_SUITE_P(
    Table, TransitionTest,
    ::testing::Values(
        TransitionCase{{"Win", "Win"}, {true, false}, {"WinState can't go after WinState"}},
        TransitionCase{{"Win", "Lose"}, {true, false}, {"LoseState can't go after WinState"}},
        TransitionCase{{"Lose", "Win"}, {true, false}, {"WinState can't go after LoseState"}},
        TransitionCase{{"Win", "A", "Lose"}, {true, true, true}, {}},
        TransitionCase{{"Win", "A", "Win"}, {true, true, true}, {}},
        TransitionCase{{"C", "C", "C"}, {true, true, true}, {}},
        TransitionCase{{"Run", "Run"}, {true, false}, {"RunningState can't go after RunningState"}},
        TransitionCase{{"Run", "Pause", "Run", "Lose"}, {true, true, true, true}, {}},
        TransitionCase{{"Loading", "Loading", "Run"},
                       {true, false, false},
                       {"SceneLoading can't go after SceneLoading",
                        "RunningState can't go after SceneLoading"}},
        TransitionCase{{"Run", "Win", "Loading", "A"},
                       {true, true, true, false},
                       {"CustomStateA can't go after SceneLoading"}}));

TEST_F(MachineTest, ASafeRefusalWritesNothingAndChangesNothing) {
    machine_->Push<WinState>(false);
    GameState* first = machine_->Last();
    engine::LogCapture log;
    // The true argument makes the push safe: it is refused by the same rule as in the table, but
    // without an error line.
    machine_->Push<WinState>(true);
    EXPECT_EQ(log.Lines().size(), 0u);
    EXPECT_EQ(machine_->Last(), first);
    EXPECT_EQ(machine_->Count<WinState>(), 1);
}

TEST_F(MachineTest, IsEmptyUntilTheFirstSuccessfulPush) {
    EXPECT_TRUE(machine_->IsEmpty());
    EXPECT_EQ(machine_->Last(), nullptr);
    machine_->Push<RunningState>(false);
    EXPECT_FALSE(machine_->IsEmpty());
    EXPECT_TRUE(machine_->Last()->Is<RunningState>());
    // Is compares the exact kind, so asking for the base class gives false although every state
    // derives from it.
    EXPECT_FALSE(machine_->Last()->Is<GameState>()) << "only exact kinds match";
}

// Count counts pushes, not objects: after Win, A, Win it is 2 while both entries share one
// instance. Code that holds a state pointer may therefore see the same object again after a later
// push. The A in between is needed because Win cannot follow Win.
TEST_F(MachineTest, PushingAKindAgainReusesItsLastInstance) {
    machine_->Push<WinState>(false);
    WinState* firstWin = machine_->GetLastOfType<WinState>();
    machine_->Push<CustomStateA>(false);
    machine_->Push<WinState>(false);
    EXPECT_EQ(machine_->Count<WinState>(), 2);
    EXPECT_EQ(machine_->GetLastOfType<WinState>(), firstWin);
    EXPECT_EQ(machine_->Last(), firstWin);
    EXPECT_EQ(machine_->GetLastOfType<LoseState>(), nullptr);
}

TEST_F(MachineTest, SubscribersSeeTheNewStateAlreadyRecorded) {
    bool finished = false;
    bool won = false;
    bool lastIsWin = false;
    // The callback reads the machine in the middle of the push. All three flags must be true, so
    // the state has to be recorded before subscribers are told.
    machine_->On<WinState>(
        [&] {
            finished = machine_->IsGameFinished();
            won = machine_->WasWin();
            lastIsWin = machine_->Last()->Is<WinState>();
        },
        Listener());
    machine_->Push<WinState>(false);
    EXPECT_TRUE(finished);
    EXPECT_TRUE(won);
    EXPECT_TRUE(lastIsWin);
    EXPECT_FALSE(machine_->WasLose());
}

TEST_F(MachineTest, OneCallbackForTwoKindsRunsOncePerPush) {
    int calls = 0;
    machine_->On<WinState, LoseState>([&] { ++calls; }, Listener());
    machine_->Push<WinState>(false);
    EXPECT_EQ(calls, 1);
    // Lose would be refused directly after Win, and the second call would never come.
    machine_->Push<CustomStateA>(false);
    machine_->Push<LoseState>(false);
    EXPECT_EQ(calls, 2);
}

// A subscription to the base class does not act as a subscription to all states. Loading is pushed
// last because the states tried after it in the transition table are refused, and a refused push
// would prove nothing here.
TEST_F(MachineTest, TheAbstractKindIsNeverTold) {
    int calls = 0;
    machine_->On<GameState>([&] { ++calls; }, Listener());
    for (const char* kind : {"Run", "Pause", "Win", "A", "B", "C", "Loading"}) {
        machine_->Push(Make(kind), false);
    }
    EXPECT_EQ(calls, 0);
}

TEST_F(MachineTest, ASubscriptionAddedDuringTheWalkIsToldInTheSameWalk) {
    std::vector<std::string> calls;
    machine_->On<WinState>(
        [&] {
            calls.push_back("first");
            // Adds to the subscriptions while the machine is walking them, so the walk must cope
            // with a list that grows. The new WinState entry is reached in this walk; the
            // LoseState entry is passed over because its kind does not match.
            machine_->On<WinState>([&] { calls.push_back("added"); }, Listener());
            machine_->On<LoseState>([&] { calls.push_back("other kind"); }, Listener());
        },
        Listener());
    machine_->Push<WinState>(false);
    EXPECT_THAT(calls, ElementsAre("first", "added"));
}

// The inner push is complete, with its own subscribers told, before the outer walk reaches its
// next entry. When "run 2" is called for RunningState, the machine's last state is therefore
// already WinState, and a callback must not assume that Last is the state it was called for.
TEST_F(MachineTest, APushFromACallbackRunsToItsEndBeforeTheWalkGoesOn) {
    std::vector<std::string> calls;
    machine_->On<RunningState>(
        [&] {
            calls.push_back("run 1");
            machine_->Push<WinState>(false);
        },
        Listener());
    machine_->On<RunningState>([&] { calls.push_back("run 2"); }, Listener());
    machine_->On<WinState>([&] { calls.push_back("win"); }, Listener());
    machine_->Push<RunningState>(false);
    EXPECT_THAT(calls, ElementsAre("run 1", "win", "run 2"));
}

TEST_F(MachineTest, ACallbackOfADestroyedListenerIsSkipped) {
    std::vector<std::string> calls;
    engine::GameObject& doomed = scene_.Object("Other");
    machine_->On<WinState>([&] { calls.push_back("doomed"); }, &doomed);
    machine_->On<WinState>([&] { calls.push_back("alive"); }, Listener());
    // A null owner means that the subscription is tied to no object, which must be kept apart from
    // an owner that has died: this callback still runs, the doomed one does not.
    machine_->On<WinState>([&] { calls.push_back("no owner"); }, nullptr);
    engine::Destroy(doomed);
    scene_.engine().Step();
    machine_->Push<WinState>(false);
    EXPECT_THAT(calls, ElementsAre("alive", "no owner"));
}

// The Running scene sets _startState to 1 and gets a RunningState during the first Step, so
// subscriptions made between load and that frame can still hear it. The Idle scene leaves the
// field out and its machine stays empty. The getter is called again after the second load because
// the first machine belongs to the unloaded scene.
TEST(MachineStartTest, PushesRunningAtStartOnlyWhenTheSceneAsks) {
    CoreTestScene scene(CoreContent{false, true,
                                    {{"Running", R"({"objects": [{"name": "M", "components": [
                                         {"type": "GameStateMachine",
                                          "fields": {"_startState": 1}}]}]})"},
                                     {"Idle", kMachineScene}}});
    scene.engine().Load("Running");
    auto* machine = CommonGameplayFacade::_stateMachine();
    EXPECT_TRUE(machine->IsEmpty()) << "pushed before the first frame, not at load";
    scene.engine().Step();
    ASSERT_NE(machine->Last(), nullptr);
    EXPECT_TRUE(machine->Last()->Is<RunningState>());

    scene.engine().Load("Idle");
    scene.engine().Step();
    EXPECT_TRUE(CommonGameplayFacade::_stateMachine()->IsEmpty());
}

// --- the two modes ----------------------------------------------------------------------------

class ModeTest : public MachineTest, public ::testing::WithParamInterface<bool> {
protected:
    // GetParam is static and GoogleTest sets the parameter before it builds the fixture, so it can
    // be read while the first base class is being constructed.
    ModeTest() : MachineTest(GetParam()) {}
    bool Optimized() const { return GetParam(); }
};

// In default mode the exception is swallowed without a log line and the next subscriber is told.
// In optimized mode it leaves Push and the rest of the walk is lost. The win counts in both modes
// because it was recorded before the walk began.
TEST_P(ModeTest, AFailingCallbackIsDroppedOnlyInDefaultMode) {
    std::vector<std::string> calls;
    machine_->On<WinState>([&] { throw std::runtime_error("listener broke"); }, Listener());
    machine_->On<WinState>([&] { calls.push_back("next"); }, Listener());
    engine::LogCapture log;
    if (Optimized()) {
        EXPECT_THROW(machine_->Push<WinState>(false), std::runtime_error);
        EXPECT_THAT(calls, IsEmpty());
    } else {
        machine_->Push<WinState>(false);
        EXPECT_THAT(calls, ElementsAre("next"));
        EXPECT_EQ(log.Lines().size(), 0u) << "dropped without a log line";
    }
    EXPECT_TRUE(machine_->WasWin());
}

// Two empty subscriptions stand side by side before the real one. A walk that removed an entry and
// then moved on would jump over its neighbour, and "told" could be missed. CustomStateC is used
// because it may be pushed twice in a row.
TEST_P(ModeTest, SubscriptionsWithoutCallbackNeverHideTheNextOne) {
    std::vector<std::string> calls;
    machine_->On<CustomStateC>(nullptr, Listener());
    machine_->On<CustomStateC>(nullptr, Listener());
    machine_->On<CustomStateC>([&] { calls.push_back("told"); }, Listener());
    machine_->Push<CustomStateC>(false);
    machine_->Push<CustomStateC>(false);
    EXPECT_THAT(calls, ElementsAre("told", "told"));
}

TEST_P(ModeTest, RemoveSubscriberActsOnlyInOptimizedMode) {
    std::vector<std::string> calls;
    engine::GameObject* other = &scene_.Object("Other");
    // Several subscriptions share one owner, so that stopping after the first match would show.
    // The index is captured by value because the loop variable is gone when the callbacks run.
    for (int i = 0; i < 3; ++i) {
        machine_->On<WinState>([&, i] { calls.push_back("listener " + std::to_string(i)); },
                               Listener());
    }
    machine_->On<WinState>([&] { calls.push_back("other"); }, other);
    machine_->On<WinState>([&] { calls.push_back("no owner"); }, nullptr);
    engine::LogCapture log;
    machine_->RemoveSubscriber(Listener());
    // Null is not a way to remove the subscriptions without an owner: "no owner" is still told in
    // both modes.
    machine_->RemoveSubscriber(nullptr);
    machine_->Push<WinState>(false);
    if (Optimized()) {
        EXPECT_TRUE(log.Contains("Remove: Listener"));
        EXPECT_THAT(calls, ElementsAre("other", "no owner"));
    } else {
        // In default mode RemoveSubscriber changes nothing and logs nothing, so all five callbacks
        // run in the order they were added.
        EXPECT_EQ(log.Lines().size(), 0u);
        EXPECT_THAT(calls, ElementsAre("listener 0", "listener 1", "listener 2", "other",
                                       "no owner"));
    }
}

// Names the two runs Default and Optimized, so a failing test shows its mode.
INSTANTIATE_TEST_SUITE_P(Modes, ModeTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Optimized" : "Default"; });

}  // namespace
}  // namespace Velk::Core::testing
