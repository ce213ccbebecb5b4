// State-driven components: binding on every activation, the order of their callbacks, unbinding
// by game object in optimized mode, and the ready-made reactions.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CoreTestScene.h"
#include "core/CommonGameplayFacade.h"
#include "core/DestroyOnPostgame.h"
#include "core/GameStateMachineUser.h"
#include "core/SwitchOff.h"

namespace Velk::Core::testing {
namespace {

using ::testing::ElementsAre;

// Writes "<label>.<callback>" for every state callback it receives.
class Recorder : public GameStateMachineUser {
    DELVE_TYPE(Recorder)
public:
    // One list for all recorders, so the order between components can be checked. It lives as long
    // as the process, so the fixture has to empty it for each test.
    static std::vector<std::string>& Calls() {
        static std::vector<std::string> calls;
        return calls;
    }
    // Filled from the scene's JSON through Reflect. It tells apart the two recorders that sit on
    // the same object.
    std::string label;
    static void Reflect(engine::TypeBuilder<Recorder>& type) {
        type.Base<GameStateMachineUser>().Field("label", &Recorder::label);
    }

protected:
    void OnGameRun() override { Write("Run"); }
    void OnGamePause() override { Write("Pause"); }
    void OnGameWin() override { Write("Win"); }
    void OnGameLose() override { Write("Lose"); }
    void OnPostgame() override { Write("Postgame"); }
    void OnGameFinish() override { Write("Finish"); }
    void OnCustomStateA() override { Write("A"); }
    void OnCustomStateB() override { Write("B"); }
    void OnCustomStateC() override { Write("C"); }

private:
    void Write(const char* callback) { Calls().push_back(label + "." + callback); }
};

// Overrides only OnGameFinish.
class FinishOnly : public GameStateMachineUser {
    DELVE_TYPE(FinishOnly)
public:
    int finishes = 0;
    static void Reflect(engine::TypeBuilder<FinishOnly>& type) {
        type.Base<GameStateMachineUser>();
    }

protected:
    void OnGameFinish() override { ++finishes; }
};

// The order of the objects matters, as the expected call lists follow it. B carries two recorders
// to show what happens when one of them is unbound. On the switch, _on set to 1 makes it react to
// a win.
constexpr const char* kUsersScene = R"({"objects": [
    {"name": "Machine", "components": [{"type": "GameStateMachine"}]},
    {"name": "A", "components": [{"type": "Recorder", "fields": {"label": "A"}}]},
    {"name": "B", "components": [{"type": "Recorder", "fields": {"label": "B"}},
                                 {"type": "Recorder", "fields": {"label": "B2"}}]},
    {"name": "Finisher", "components": [{"type": "FinishOnly"}]},
    {"name": "Switch", "components": [{"type": "SwitchOff", "fields": {"_on": 1}}]},
    {"name": "Doomed", "components": [{"type": "DestroyOnPostgame", "fields": {"_delay": 0}}]}]})";

class StateUserTest : public ::testing::TestWithParam<bool> {
protected:
    // The recorder types must be registered before Load, which creates them by name. The shared
    // list is emptied before the load too, so a test starts without calls left by an earlier one.
    StateUserTest()
        : scene_(CoreContent{GetParam(), true, {{"Users", kUsersScene}}},
                 [](engine::TypeRegistry& types) {
                     types.Register<Recorder>();
                     types.Register<FinishOnly>();
                 }) {
        Recorder::Calls().clear();
        scene_.engine().Load("Users");
    }
    GameStateMachine& Machine() { return *CommonGameplayFacade::_stateMachine(); }
    bool Optimized() const { return GetParam(); }

    CoreTestScene scene_;
};

TEST_P(StateUserTest, CallbacksRunPerComponentInActivationOrder) {
    Machine().Push<RunningState>(false);
    Machine().Push<WinState>(false);
    EXPECT_THAT(Recorder::Calls(), ElementsAre("A.Run", "B.Run", "B2.Run", "A.Win", "A.Finish",
                                               "B.Win", "B.Finish", "B2.Win", "B2.Finish"));
}

// The order of the pushes keeps them all acceptable, with SceneLoading last because it blocks what
// follows. A loss gives both Lose and Finish, and SceneLoading arrives as OnPostgame.
TEST_P(StateUserTest, EveryKindReachesItsCallback) {
    for (const auto& push : std::vector<std::function<void()>>{
             [&] { Machine().Push<PauseState>(false); },
             [&] { Machine().Push<CustomStateA>(false); },
             [&] { Machine().Push<CustomStateB>(false); },
             [&] { Machine().Push<CustomStateC>(false); },
             [&] { Machine().Push<LoseState>(false); },
             [&] { Machine().Push<SceneLoading>(false); }}) {
        push();
    }
    const std::vector<std::string> a(Recorder::Calls().begin(), Recorder::Calls().end());
    std::vector<std::string> onlyA;
    // Every push reaches three recorders, so the list is cut down to the one labelled A.
    std::copy_if(a.begin(), a.end(), std::back_inserter(onlyA),
                 [](const std::string& call) { return call.starts_with("A."); });
    EXPECT_THAT(onlyA, ElementsAre("A.Pause", "A.A", "A.B", "A.C", "A.Lose", "A.Finish",
                                   "A.Postgame"));
}

TEST_P(StateUserTest, OverridingOnlyFinishRunsOncePerEndingPush) {
    auto* finisher = scene_.Object("Finisher").GetComponent<FinishOnly>();
    Machine().Push<WinState>(false);
    EXPECT_EQ(finisher->finishes, 1);
    // Without a state in between, Lose would be refused after Win and the count would stay at 1.
    Machine().Push<CustomStateA>(false);
    Machine().Push<LoseState>(false);
    EXPECT_EQ(finisher->finishes, 2);
}

// A component subscribes on each activation. In default mode deactivating does not take the old
// subscription away, so after one off and on A hears a win twice, and each further round would add
// another. In optimized mode the old one is removed first and the count stays 1.
TEST_P(StateUserTest, ReactivationSubscribesAgainOnlyInDefaultMode) {
    engine::GameObject& a = scene_.Object("A");
    a.SetActive(false);
    a.SetActive(true);
    Recorder::Calls().clear();
    Machine().Push<WinState>(false);
    const auto wins = std::count(Recorder::Calls().begin(), Recorder::Calls().end(), "A.Win");
    EXPECT_EQ(wins, Optimized() ? 1 : 2);
}

TEST_P(StateUserTest, DeactivatingOneComponentUnbindsItsWholeObjectInOptimizedMode) {
    // Disables the first of B's two recorders. Optimized mode unbinds by game object, so the
    // enabled B2 falls silent too. In default mode nothing is unbound, and even the disabled
    // recorder is still called.
    scene_.Object("B").GetComponents<Recorder>().front()->SetEnabled(false);
    Machine().Push<RunningState>(false);
    if (Optimized()) {
        EXPECT_THAT(Recorder::Calls(), ElementsAre("A.Run"));
    } else {
        EXPECT_THAT(Recorder::Calls(), ElementsAre("A.Run", "B.Run", "B2.Run"));
    }
}

TEST_P(StateUserTest, SwitchOffActsOnTheStateItNamesInTheSameFrame) {
    engine::GameObject& switchObject = scene_.Object("Switch");
    Machine().Push<RunningState>(false);
    EXPECT_TRUE(switchObject.activeSelf());
    Machine().Push<WinState>(false);
    // No Step runs between the push and this check, so the switch must act inside the push.
    EXPECT_FALSE(switchObject.activeSelf());
}

TEST_P(StateUserTest, SwitchOffOnWinIgnoresALose) {
    Machine().Push<LoseState>(false);
    EXPECT_TRUE(scene_.Object("Switch").activeSelf());
}

TEST_P(StateUserTest, DestroyOnPostgameWithoutDelayGoesAtTheEndOfThatFrame) {
    // A Ref is used because the object is asked about after it may have been destroyed.
    engine::Ref<engine::GameObject> doomed = &scene_.Object("Doomed");
    Machine().Push<SceneLoading>(false);
    scene_.engine().Step();
    EXPECT_TRUE(doomed.IsValid()) << "leaving the scene is not the end of the game";
    // SceneLoading is now the last state and would refuse the loss, so a new scene is needed. The
    // object and the machine are then fetched again, because the earlier ones went with their
    // scene.
    scene_.engine().Load("Users");
    doomed = &scene_.Object("Doomed");
    CommonGameplayFacade::_stateMachine()->Push<LoseState>(false);
    // Right after the push the object still exists: its destruction takes effect in the following
    // Step.
    EXPECT_TRUE(doomed.IsValid());
    scene_.engine().Step();
    EXPECT_FALSE(doomed.IsValid());
}

INSTANTIATE_TEST_SUITE_P(Modes, StateUserTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Optimized" : "Default"; });

}  // namespace
}  // namespace Velk::Core::testing
