// The phase controller in a merge scene run headless: phase entries run once per change, the merge
// buttons and cameras of the merge phase, the dig button, the lost run and the win's cart and saved
// tutorial flag.
#include <gtest/gtest.h>

#include "MergeScene.h"
#include "engine/splines/SplineFollower.h"
#include "engine/storage/PreferencesStore.h"
#include "engine/ui/Text.h"
#include "engine/vcam/VirtualCamera.h"
#include "game/crowd/CrowdMovement.h"
#include "game/phases/LevelSelector.h"
#include "ui/LevelRewardLabel.h"

namespace Velk::Testing {
namespace {

using Phase = StateManager::GameState;

// The handlers capture this, so an instance must not be copied or moved. It counts just what is
// raised after its construction, so make it before the action under test.
struct EventCounts {
    explicit EventCounts(StateManager& phases)
        : merge(phases.OnMerge.Subscribe([this] { ++merges; })),
          mine(phases.OnMine.Subscribe([this] { ++mines; })),
          win(phases.OnWin.Subscribe([this] { ++wins; })),
          lose(phases.OnLose.Subscribe([this] { ++loses; })) {}
    // Declared before the subscriptions because members are initialised in declaration order: the
    // counters are zero before a handler can run.
    int merges = 0;
    int mines = 0;
    int wins = 0;
    int loses = 0;
    engine::Subscription merge, mine, win, lose;
};

float ScaleOf(MergeWorld& world, const char* name) {
    return world.Object(name).transform().localScale().x;
}

// The second Merge and the second Win are the repeats: if a repeat ran its entry again, the counts
// would be 2 instead of 1.
TEST(StateManager, ChangingToTheCurrentPhaseRunsNoEntryAndRaisesNothing) {
    MergeWorld world;
    EventCounts events(world.phases());
    world.phases().ChangeGameState(Phase::Idle);
    world.phases().ChangeGameState(Phase::Merge);
    world.phases().ChangeGameState(Phase::Merge);
    world.phases().ChangeGameState(Phase::Win);
    world.phases().ChangeGameState(Phase::Win);
    EXPECT_EQ(events.merges, 1);
    EXPECT_EQ(events.wins, 1);
    EXPECT_EQ(world.phases().gameState, Phase::Win);
}

// The scene JSON sets no scale, so the zeros have to come from the game code during loading and
// the first step.
TEST(StateManager, TheMergeButtonsAndThrowTargetStartHidden) {
    MergeWorld world;
    EXPECT_EQ(ScaleOf(world, "Buy Button"), 0.0f);
    EXPECT_EQ(ScaleOf(world, "Dig Button"), 0.0f);
    EXPECT_EQ(ScaleOf(world, "Throw Target"), 0.0f);
}

// Without a completed tutorial only the buy button grows; the tutorial reveals the dig button.
TEST(StateManager, MergeGrowsTheBuyButtonAndTheDigButtonOnlyOnceTheTutorialIsDone) {
    MergeWorld world(kNoScene);
    for (const bool completed : {false, true}) {
        SCOPED_TRACE(completed);
        // The flag must be in the save before the reload, because the selector reads it when its
        // scene starts; hence the world built without a scene.
        world.stores().preferences().SetInt(LevelSelector::kTutorialCompletedKey,
                                            completed ? 1 : 0);
        world.Reload({.selector = true});
        world.phases().ChangeGameState(Phase::Merge);
        // The checks fall at 0.9 s and 1.8 s after the phase change, either side of the one-second
        // wait, with up to 0.8 s left for growing.
        world.StepSeconds(0.9f);
        EXPECT_EQ(ScaleOf(world, "Buy Button"), 0.0f) << "the buttons wait a second";
        world.StepSeconds(0.9f);
        EXPECT_FLOAT_EQ(ScaleOf(world, "Buy Button"), StateManager::kBuyButtonScale);
        EXPECT_FLOAT_EQ(ScaleOf(world, "Dig Button"), completed ? 1.0f : 0.0f);
    }
}

TEST(StateManager, MergeHandsTheViewFromTheCrowdsCameraToTheGridsCamera) {
    MergeWorld world({.crowdMembers = 1});
    auto& run = *world.Object("Run Camera").GetComponent<engine::VirtualCamera>();
    auto& merge = *world.Object("Merge Camera").GetComponent<engine::VirtualCamera>();
    EXPECT_EQ(world.phases()._runCamera.Get(), &run) << "taken from under the crowd movement";
    world.phases().ChangeGameState(Phase::Merge);
    EXPECT_EQ(run.Priority(), 0);
    EXPECT_EQ(merge.Priority(), StateManager::kMergeCameraPriority);
    world.Step();
    EXPECT_EQ(engine::VirtualCamera::Highest(), &merge);
}

// The lose check: only in the run, and only when no active stickman is left under the crowd
// parent; the inactive pool waiting for the gates is no crowd.
TEST(StateManager, CheckLoseLosesOnlyAnEmptyCrowdDuringTheRun) {
    struct Row {
        Phase phase;
        int members;
        int waiting;
        bool loses;
    };
    // Three waiting without a member still lose the run, while one active member beside them keeps
    // it. The last three rows have an empty crowd outside the run.
    const Row rows[] = {
        {Phase::Run, 0, 0, true},   {Phase::Run, 0, 3, true},   {Phase::Run, 2, 0, false},
        {Phase::Run, 1, 3, false},  {Phase::Idle, 0, 0, false}, {Phase::Merge, 0, 0, false},
        {Phase::Mine, 0, 0, false},
    };
    MergeWorld world(kNoScene);
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.phase) * 100 + row.members * 10 + row.waiting);
        world.Reload({.crowdMembers = row.members, .waitingPool = row.waiting});
        EventCounts events(world.phases());
        // Set directly and not through ChangeGameState(), so no phase entry runs and what follows
        // comes from CheckLose() alone.
        world.phases().gameState = row.phase;
        world.phases().CheckLose();
        // Longer than the fifth of a second before the lose state is pushed, so a loss has time to
        // show.
        world.StepSeconds(0.5f);
        EXPECT_EQ(events.loses, row.loses ? 1 : 0);
        EXPECT_EQ(world.machine().WasLose(), row.loses);
        EXPECT_EQ(world.phases().gameState, row.phase) << "a loss leaves the phase as it is";
    }
}

TEST(StateManager, AnAllDeadCrowdLosesOnceAndPushesTheLoseStateAFifthOfASecondLater) {
    MergeWorld world({.crowdMembers = 2});
    EventCounts events(world.phases());
    world.phases().ChangeGameState(Phase::Run);
    auto& first = *world.Object("Member 0").GetComponent<Stickman>();
    auto& second = *world.Object("Member 1").GetComponent<Stickman>();
    // The test doesn't call CheckLose() until the end, so the loss must follow from the explosions
    // themselves.
    first.Explode({0.5f, 0.5f, 0.5f, 1.0f});
    world.Step();
    EXPECT_EQ(events.loses, 0) << "one member is left";
    second.Explode({0.5f, 0.5f, 0.5f, 1.0f});
    world.Step();
    EXPECT_EQ(events.loses, 1);
    // 0.14 s after the loss is still inside the 0.2 s delay; another 0.1 s makes 0.24 s, which is
    // past it.
    world.StepSeconds(0.14f);
    EXPECT_FALSE(world.machine().WasLose());
    world.StepSeconds(0.1f);
    EXPECT_TRUE(world.machine().WasLose());
    // The crowd is still empty, so the check below would lose again if nothing remembered the
    // first loss. The capture starts here to cover just that call.
    engine::LogCapture log;
    world.phases().CheckLose();
    world.StepSeconds(0.5f);
    EXPECT_EQ(events.loses, 1) << "a level is lost once";
    EXPECT_EQ(log.ErrorCount(), 0u) << log.Joined();
}

TEST(StateManager, PressingTheDigButtonTwiceEntersMiningOnceButCollectsAndAnnouncesTwice) {
    MergeWorld world;
    EventCounts events(world.phases());
    world.Place(1, 0);
    world.phases().ChangeGameState(Phase::Merge);
    world.StepSeconds(2.0f);
    // Taken while the button has its size, since mining shrinks it. Step(2) gets past the first
    // tap only; the second comes during Step(4).
    const engine::Vector2 dig = world.UiCentre("Dig Button");
    const auto frame = world.engine().time().frameCount();
    world.Script(engine::InputScript().Tap(frame + 1, dig).Tap(frame + 4, dig));
    world.Step(2);
    ASSERT_EQ(world.phases().gameState, Phase::Mine);
    EXPECT_FALSE(world.drag().enabled());
    EXPECT_EQ(world.grid().allStickmen.size(), 1u);
    // Works as a marker: the phase entry disables dragging, so if the second press ran it again,
    // dragging would be off at the check below.
    world.drag().SetEnabled(true);
    world.Step(4);
    EXPECT_EQ(events.mines, 2);
    EXPECT_TRUE(world.drag().enabled()) << "the phase entry ran once";
    EXPECT_EQ(world.grid().allStickmen.size(), 1u) << "the cells were already cleared";
    world.StepSeconds(1.0f);
    EXPECT_EQ(ScaleOf(world, "Dig Button"), 0.0f);
    EXPECT_EQ(ScaleOf(world, "Buy Button"), 0.0f);
}

TEST(StateManager, MiningShowsTheProgressBarAndTheWinHidesItMovesTheCartAndShowsTheReward) {
    MergeWorld world({.cart = true});
    world.phases().levelReward = 370;
    auto& cart = *world.Object("Cart").GetComponent<engine::SplineFollower>();
    engine::GameObject& bar = *world.phases()._miningProgressBar;
    world.phases().OnPressStartMining();
    EXPECT_TRUE(bar.activeSelf());
    world.phases().ChangeGameState(Phase::Win);
    EXPECT_FALSE(bar.activeSelf());
    EXPECT_FALSE(cart.enabled()) << "only the tween moves the cart";
    // The times add up from the win: at 1.4 s the cart hasn't moved, at 2.5 s it is under way and
    // at 3.7 s it has arrived.
    world.StepSeconds(1.4f);
    EXPECT_EQ(cart.percent, 0.0f);
    world.StepSeconds(1.1f);
    EXPECT_GT(cart.percent, 0.0f);
    EXPECT_LT(cart.percent, StateManager::kCartEndPercent);
    world.StepSeconds(1.2f);
    EXPECT_FLOAT_EQ(cart.percent, StateManager::kCartEndPercent);

    auto& reward = *world.phases()._levelRewardLabel;
    EXPECT_EQ(reward.reward, 370);
    // The window is inactive in the scene, so the test opens it. No frame runs before the text is
    // read, so it must be filled in by then.
    reward.transform().parent()->gameObject().SetActive(true);
    EXPECT_EQ(reward.GetComponent<engine::Text>()->text, "370");
}

TEST(StateManager, TheFirstWinSavesTheTutorialAsDoneForTheNextSceneOnly) {
    MergeWorld world({.selector = true});
    world.phases().ChangeGameState(Phase::Win);
    EXPECT_EQ(world.stores().preferences().GetInt(LevelSelector::kTutorialCompletedKey), 1);
    // The save changes at once, but the running selector keeps the value it had, so the flag
    // doesn't flip in the middle of a level.
    EXPECT_FALSE(LevelSelector::instance->TutorialCompleted) << "read again by the next scene";
    world.Reload({.selector = true});
    EXPECT_TRUE(LevelSelector::instance->TutorialCompleted);
}

}  // namespace
}  // namespace Velk::Testing
