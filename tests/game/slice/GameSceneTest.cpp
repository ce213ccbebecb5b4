// The game scene as the launcher opens it: the level selector places a level with its crowd, the
// grid and its cells stand ready with their camera, and the interface has everything the phases
// show: the start menu, the tap-to-start hint, the buy and dig buttons wired to the grid and the
// phases, the tutorial hand, the money counter and the lose window with its retry button.
#include <gtest/gtest.h>

#include "core/CommonGameplayFacade.h"
#include "core/GameStateMachine.h"
#include "core/loading/GameFinishWindowsSwitcher.h"
#include "core/loading/ReloadCurrentLevelOnClick.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/vcam/VirtualCamera.h"
#include "game/GameWorld.h"
#include "game/crowd/CrowdGenerator.h"
#include "game/crowd/CrowdMovement.h"
#include "game/phases/GridCell.h"
#include "game/phases/LevelSelector.h"
#include "game/phases/MainMenu.h"
#include "game/phases/MergeGrid.h"
#include "game/phases/MergeTutorial.h"
#include "game/phases/PurchaseButton.h"
#include "game/phases/StateManager.h"
#include "ui/Tutorial.h"

namespace {

// Loads the whole game scene for each test, lets two frames pass, then follows the singletons and
// scene searches to the objects they hold. GoogleTest builds a new fixture per test, so a touch
// sent in one cannot leak into another. References are mostly asserted before they are followed,
// so that a missing one ends its test with a message. The first two tests only read the wiring,
// while the last sends a touch and watches the phases and the core state machine start running
// together.
class GameSceneTest : public ::testing::Test {
protected:
    GameSceneTest() {
        // The first two tests step no further, so the level must be placed and its crowd counted
        // within these two frames.
        world_.Load("Game");
        world_.Step(2);
    }

    Velk::Testing::GameWorld world_;
};

TEST_F(GameSceneTest, PlacesALevelWithItsCrowdBesideTheWaitingGrid) {
    LevelSelector* selector = LevelSelector::instance.Get();
    ASSERT_NE(selector, nullptr);
    engine::GameObject* placed = selector->PlacedLevel();
    ASSERT_NE(placed, nullptr);
    int active = 0;
    // Each variant's own flag is read, so exactly one must have been switched on; two would put
    // two tracks in the same place.
    for (const engine::Transform* variant : placed->transform().children()) {
        active += variant->gameObject().activeSelf() ? 1 : 0;
    }
    EXPECT_EQ(active, 1);
    const auto movements = world_.scene().FindObjectsOfType<CrowdMovement>();
    ASSERT_EQ(movements.size(), 1u);
    // Searched below the object that moves, so a generator elsewhere in the level would not pass
    // for the one being carried along the track.
    const CrowdGenerator* crowd =
        movements[0]->gameObject().GetComponentInChildren<CrowdGenerator>();
    ASSERT_NE(crowd, nullptr);
    EXPECT_EQ(crowd->GetStickmanAmount(), 20);
    // The reported amount and the list of active members are separate answers and must agree, here
    // on 20.
    EXPECT_EQ(crowd->activeStickmen.size(), 20u);
    EXPECT_EQ(StateManager::instance->gameState, StateManager::GameState::Idle);

    MergeGrid* grid = MergeGrid::instance.Get();
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->_gridCells.size(), 25u);
    for (const engine::Ref<GridCell>& cell : grid->_gridCells) {
        // Asserted for each cell because the next lines follow the reference.
        ASSERT_TRUE(cell);
        EXPECT_TRUE(cell->IsFree());
        EXPECT_TRUE(cell->cellImage) << cell->gameObject().name();
    }
    ASSERT_TRUE(grid->_stickmanTemplate);
    StateManager* phases = StateManager::instance.Get();
    ASSERT_TRUE(phases->_mergeCamera);
    ASSERT_TRUE(phases->_runCamera) << "the run camera is taken from under the crowd";
    // The run camera must outrank the merge camera at the start, since the run comes first and the
    // grid is only waiting.
    EXPECT_GT(phases->_runCamera->Priority(), phases->_mergeCamera->Priority());
}

TEST_F(GameSceneTest, TheInterfaceHasEveryPhasesParts) {
    StateManager* phases = StateManager::instance.Get();
    ASSERT_TRUE(phases->_buyStickmanButton);
    ASSERT_TRUE(phases->_startMiningButton);
    const auto* buy = phases->_buyStickmanButton->GetComponent<PurchaseButton>();
    ASSERT_NE(buy, nullptr);
    EXPECT_TRUE(buy->priceLabel);
    // One entry only: each further one would run another operation on the same press.
    EXPECT_EQ(buy->clickedCallbacks.size(), 1u);
    // Callbacks hold a resolved operation, so comparing its name shows which method the scene's
    // data was bound to.
    EXPECT_EQ(buy->clickedCallbacks.entries()[0].operation->name, "SpawnNewStickmanToGrid");
    const auto* dig = phases->_startMiningButton->GetComponent<Velk::UI::VelkButton>();
    ASSERT_NE(dig, nullptr);
    ASSERT_EQ(dig->clickedCallbacks.size(), 1u);
    EXPECT_EQ(dig->clickedCallbacks.entries()[0].operation->name, "OnPressStartMining");
    // Hidden until the merge phase grows them.
    EXPECT_EQ(phases->_buyStickmanButton->transform().localScale().x, 0.0f);
    EXPECT_EQ(phases->_startMiningButton->transform().localScale().x, 0.0f);

    EXPECT_EQ(world_.scene().FindObjectsOfType<MainMenu>().size(), 1u);
    EXPECT_EQ(world_.scene().FindObjectsOfType<Velk::UI::Tutorial>().size(), 1u);
    const auto tutorials = world_.scene().FindObjectsOfType<MergeTutorial>();
    ASSERT_EQ(tutorials.size(), 1u);
    EXPECT_TRUE(tutorials[0]->_handImage);
    // The hand is wired but switched off, so the tutorial can show it later without searching for
    // it.
    EXPECT_FALSE(tutorials[0]->_handImage->gameObject().activeSelf());
    EXPECT_NE(world_.scene().Find("Money"), nullptr);

    const auto switchers =
        world_.scene().FindObjectsOfType<Velk::Core::GameFinishWindowsSwitcher>();
    ASSERT_EQ(switchers.size(), 1u);
    ASSERT_TRUE(switchers[0]->_loseWindow);
    EXPECT_FALSE(switchers[0]->_loseWindow->activeSelf());
    // The window is inactive at this point, so the search has to include inactive objects or it
    // would miss the retry button.
    EXPECT_EQ(
        switchers[0]
            ->_loseWindow->GetComponentsInChildren<Velk::Core::ReloadCurrentLevelOnClick>(true)
            .size(),
        1u);
}

TEST_F(GameSceneTest, IsTheFirstSceneAndWaitsForTheFirstTouchToRun) {
    EXPECT_EQ(world_.engine().content().SceneNames().front(), "Game");
    // A full second without input shows that the idle phase does not run out by itself.
    world_.StepSeconds(1.0f);
    EXPECT_EQ(StateManager::instance->gameState, StateManager::GameState::Idle);
    Velk::Core::GameStateMachine* states = Velk::Core::CommonGameplayFacade::_stateMachine();
    EXPECT_FALSE(states->Was<Velk::Core::RunningState>()) << "the hint holds the running state";
    // Only the Down is queued, with no Up after it: the run must start on the touch itself, not on
    // a completed tap.
    world_.input().QueueEvent(engine::TouchEvent{0, engine::TouchAction::Down, {270, 200}});
    world_.Step(2);
    EXPECT_EQ(StateManager::instance->gameState, StateManager::GameState::Run);
    EXPECT_TRUE(states->Was<Velk::Core::RunningState>());
    // The same search found one tutorial before the touch, so an empty result means the hint has
    // gone with it.
    EXPECT_TRUE(world_.scene().FindObjectsOfType<Velk::UI::Tutorial>().empty());
}

}  // namespace
