// The merge grid in a merge scene run headless: buying at the growing price, arrivals from the run,
// collecting the grid's stickmen, the end of mining and the win sequence, and the return at the
// win.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "MergeScene.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"

namespace Velk::Testing {
namespace {

using Phase = StateManager::GameState;

// Reads the text on the label, so the tests check what the player sees and not just the grid's own
// figure.
std::string PriceLabel(MergeWorld& world) {
    return world.Object("Buy Label").GetComponent<engine::Text>()->text;
}

// Forward axis of a transform flattened onto the ground.
engine::Vector3 Heading(const engine::Transform& transform) {
    // The flattened vector must not be zero, since normalizing it would divide by zero. Transforms
    // passed in may lean but must not point straight up or down.
    engine::Vector3 forward = transform.forward();
    forward.y = 0.0f;
    return glm::normalize(forward);
}

// Uses an absolute tolerance, wider than float equality, because the values compared come out of
// movement and rotation.
void ExpectNear(engine::Vector3 actual, engine::Vector3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(MergeGrid, EachPurchaseCostsMoreAndTheLabelShowsTheNextPrice) {
    // Six cells leave room for the four purchases below; on a smaller grid the lack of a free cell
    // would stop them before the price could grow.
    MergeWorld world({.cells = 6});
    EXPECT_EQ(PriceLabel(world), "100");
    world.db().Money.SetValue(1000.0f);
    // Each price is 1.25 times the one before: 100, 125, 156.25, 195.3125, then 244.140625. The
    // full value is charged, while the label shows whole numbers, such as 156 for 156.25.
    const float charges[] = {100.0f, 125.0f, 156.25f, 195.3125f};
    const char* labels[] = {"125", "156", "195", "244"};
    float money = 1000.0f;
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        world.grid().SpawnNewStickmanToGrid();
        money -= charges[i];
        EXPECT_FLOAT_EQ(world.db().Money.Value(), money);
        EXPECT_EQ(PriceLabel(world), labels[i]);
        EXPECT_NE(world.On(i), nullptr);
    }
    EXPECT_EQ(world.grid()._newStickmenBought, 4);
    // The four charges add up to 576.5625, which leaves 423.4375. The preference holds an integer,
    // so 423 is saved.
    EXPECT_EQ(world.stores().preferences().GetInt("Money"), 423) << "the saved money follows";
}

TEST(MergeGrid, APurchaseNeedsTheMoneyAndAFreeCell) {
    struct Row {
        const char* name;
        float money;
        int filled;  // cells taken before buying, of 3
        bool buys;
    };
    const Row rows[] = {
        {"a little short", 99.5f, 0, false},
        {"exactly the price", 100.0f, 0, true},
        {"full grid", 1000.0f, 3, false},
        {"last cell", 1000.0f, 2, true},
    };
    MergeWorld world(kNoScene);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row needs a new scene: the price grows with purchases, and the expected 100 and 125
        // hold just for the first one.
        world.Reload({});
        for (int i = 0; i < row.filled; ++i) {
            world.Place(2, i);
        }
        world.db().Money.SetValue(row.money);
        world.grid().SpawnNewStickmanToGrid();
        // A refused purchase must change nothing at all: money, stickmen and label are checked
        // together. For the last cell the money goes from 1000 to 900, the count from 2 to 3 and
        // the label to 125.
        EXPECT_FLOAT_EQ(world.db().Money.Value(), row.buys ? row.money - 100.0f : row.money);
        EXPECT_EQ(world.StickmenInScene(), row.filled + (row.buys ? 1 : 0));
        EXPECT_EQ(PriceLabel(world), row.buys ? "125" : "100");
    }
}

TEST(MergeGrid, AGridWithoutAStickmanToSellSaysSoAndKeepsTheMoney) {
    MergeWorld world;
    // Money and free cells are plentiful here, so the missing template is the one thing that can
    // stop the purchase, and it must do so without a charge.
    world.grid()._stickmanTemplate.Reset();
    world.db().Money.SetValue(500.0f);
    engine::LogCapture log;
    world.grid().SpawnNewStickmanToGrid();
    EXPECT_TRUE(log.ContainsError("stickman template")) << log.Joined();
    EXPECT_FLOAT_EQ(world.db().Money.Value(), 500.0f);
    EXPECT_EQ(world.StickmenInScene(), 0);
}

TEST(MergeGrid, TheBuyButtonBuysAStickmanThatGrowsOntoTheFirstFreeCell) {
    MergeWorld world;
    // Takes the first cell, so the bought stickman has to look further and land on cell 1.
    world.Place(3, 0);
    world.db().Money.SetValue(100.0f);
    world.phases().ChangeGameState(Phase::Merge);
    world.StepSeconds(2.0f);
    const auto frame = world.engine().time().frameCount();
    // The purchase goes through the button with a scripted tap instead of a call to the grid. The
    // button's centre is looked up just before the tap, after the phase has run for two seconds.
    world.Script(engine::InputScript().Tap(frame + 1, world.UiCentre("Buy Button")));
    world.Step(2);
    Stickman* bought = world.On(1);
    ASSERT_NE(bought, nullptr);
    EXPECT_EQ(world.LevelOf(*bought), 1);
    EXPECT_TRUE(bought->addedToGrid);
    EXPECT_TRUE(bought->GetComponent<engine::Rigidbody>()->isKinematic());
    EXPECT_LT(bought->transform().localScale().x, 0.2f) << "it grows in from a speck";
    // The stickman stands on its cell from the start and just its size is animated, so the
    // position is already right while the scale is still tiny.
    ExpectNear(bought->transform().position(), world.Cell(1).transform().position());
    // The cells lie with their up axis away from the camera: stickmen rest facing it.
    ExpectNear(Heading(bought->transform()), {0.0f, 0.0f, -1.0f});
    world.StepSeconds(0.6f);
    EXPECT_FLOAT_EQ(bought->transform().localScale().x, bought->miner->unitScale);
    EXPECT_EQ(world.db().Money.Value(), 0.0f);
}

TEST(MergeGrid, ThePriceStartsAgainInEveryScene) {
    MergeWorld world;
    world.db().Money.SetValue(1000.0f);
    world.grid().SpawnNewStickmanToGrid();
    world.grid().SpawnNewStickmanToGrid();
    // Two purchases had raised the price to 156.25. The new scene's grid has to start from 100
    // again, whatever the last one sold.
    world.Reload({});
    EXPECT_EQ(PriceLabel(world), "100");
    EXPECT_FLOAT_EQ(world.grid().NextPrice(), 100.0f);
}

TEST(MergeGrid, ArrivalsJumpOntoTheFreeCellsInOrderAndAFullGridLeavesTheRestWhereTheyAre) {
    MergeWorld world;
    engine::GameObject& crowd = world.scene().CreateGameObject("Crowd Parent");
    std::vector<Stickman*> arrivals;
    for (int i = 0; i < 4; ++i) {
        Stickman& stickman = world.Spawn(1, {2.0f * static_cast<float>(i), 0.0f, -6.0f});
        // The arrivals start under a common parent, so it shows which of them the grid detached.
        stickman.transform().SetParent(&crowd.transform());
        arrivals.push_back(&stickman);
    }
    world.Step();
    engine::LogCapture log;
    // All four are added within one frame, before any jump has ended. A cell must count as taken
    // as soon as a stickman is sent to it, or several would pick the same one.
    for (Stickman* stickman : arrivals) {
        world.grid().AddToGrid(*stickman);
    }
    // One line is logged for each stickman that got a cell, so four calls on three cells give
    // three lines.
    EXPECT_EQ(std::ranges::count(log.Lines(), std::string("Added to grid"),
                                 &engine::LogCapture::Line::text),
              3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(world.On(i), arrivals[static_cast<std::size_t>(i)]);
        EXPECT_EQ(arrivals[static_cast<std::size_t>(i)]->transform().parent(), nullptr);
    }
    EXPECT_EQ(arrivals[3]->transform().parent(), &crowd.transform()) << "no cell was free";
    // Waits out the jump with a tenth of a second to spare; the landing position is checked only
    // after that.
    world.StepSeconds(world.grid()._jumpDuration + 0.1f);
    for (int i = 0; i < 3; ++i) {
        const engine::Transform& landed = arrivals[static_cast<std::size_t>(i)]->transform();
        ExpectNear(landed.position(), world.Cell(i).transform().position());
        EXPECT_FLOAT_EQ(landed.localScale().x, 1.3f);
    }
    ExpectNear(arrivals[3]->transform().position(), {6.0f, 0.0f, -6.0f});

    // A cell whose stickman was destroyed is free again.
    engine::Destroy(arrivals[1]->gameObject());
    // Lets the destruction take effect before the grid looks for a free cell again. The arrival
    // refused earlier then gets cell 1, not a new cell at the end.
    world.Step();
    world.grid().AddToGrid(*arrivals[3]);
    EXPECT_EQ(world.On(1), arrivals[3]);
}

TEST(MergeGrid, CollectingWaitsASecondTheFirstTimeOnly) {
    MergeWorld world;
    Stickman& first = world.Place(1, 0);
    Stickman& third = world.Place(2, 2);
    MergeGrid& grid = world.grid();
    // Two collections overlap on purpose: the list must end up with two entries, not four. It is
    // still empty after 0.9 seconds and filled by 1.1.
    grid.StartRoutine(grid.GetAllMergeStickmen());
    grid.StartRoutine(grid.GetAllMergeStickmen());
    world.StepSeconds(0.9f);
    EXPECT_TRUE(grid.allMergeStickmen.empty());
    world.StepSeconds(0.2f);
    ASSERT_EQ(grid.allMergeStickmen.size(), 2u);
    EXPECT_EQ(grid.allMergeStickmen[0].Get(), &first);
    EXPECT_EQ(grid.allMergeStickmen[1].Get(), &third);
    // Placed last but standing on the middle cell, it comes second in the list, so the order
    // follows the cells and not the time of placing.
    Stickman& second = world.Place(3, 1);
    grid.StartRoutine(grid.GetAllMergeStickmen());
    // Checked without stepping the world, so the later collection has to finish inside
    // StartRoutine itself.
    ASSERT_EQ(grid.allMergeStickmen.size(), 3u) << "later collections do not wait";
    EXPECT_EQ(grid.allMergeStickmen[1].Get(), &second);
}

TEST(MergeGrid, TheMergePhaseCollectsTheGridsStickmen) {
    MergeWorld world;
    world.Place(1, 1);
    world.phases().ChangeGameState(Phase::Merge);
    // Just longer than the one-second wait of the first collection, which the change of phase has
    // to start by itself.
    world.StepSeconds(1.1f);
    EXPECT_EQ(world.grid().allMergeStickmen.size(), 1u);
}

// When the last stickman sent to mine gets tired the level is won, unless all of them stand on
// dynamite buttons, whose wall then ends the level.
TEST(MergeGrid, TheLastTiredStickmanWinsTheLevelUnlessAllStandOnButtons) {
    struct Row {
        const char* name;
        std::vector<bool> onButtons;
        bool wins;
    };
    const Row rows[] = {
        {"none on a button", {false, false}, true},
        {"one on a button", {true, false}, true},
        {"all on buttons", {true, true}, false},
    };
    MergeWorld world(kNoScene);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        world.Reload({});
        std::vector<Stickman*> miners;
        for (std::size_t i = 0; i < row.onButtons.size(); ++i) {
            miners.push_back(&world.Place(1, static_cast<int>(i)));
        }
        world.phases().OnPressStartMining();
        // Starting to mine moves the stickmen from the cells to allStickmen, the list the end of
        // mining depends on. The emptied cells are what lets a stickman return at the win.
        ASSERT_EQ(world.grid().allStickmen.size(), miners.size());
        EXPECT_EQ(world.On(0), nullptr) << "the cells let their stickmen go";
        for (std::size_t i = 0; i < miners.size(); ++i) {
            // Sets the flag directly instead of walking the stickmen onto buttons. They are also
            // moved far from the grid and 3 apart, so their places are no longer those of the
            // cells.
            miners[i]->isOnExplosionButton = row.onButtons[i];
            miners[i]->transform().SetPosition({3.0f * static_cast<float>(i), 0.0f, 20.0f});
        }
        // The flag is set before the event is raised, so a listener that looks at tired finds it
        // already true.
        miners[0]->tired = true;
        miners[0]->OnTired.Invoke();
        world.Step();
        EXPECT_EQ(world.phases().gameState, Phase::Mine) << "one is still digging";
        miners[1]->tired = true;
        miners[1]->OnTired.Invoke();
        world.Step();
        EXPECT_EQ(world.phases().gameState, row.wins ? Phase::Win : Phase::Mine);
        // The phase changes to Win at once, but the win machine follows about a second later: not
        // yet after 0.9 seconds, reached after 1.1.
        world.StepSeconds(0.9f);
        EXPECT_FALSE(world.machine().WasWin());
        world.StepSeconds(0.2f);
        EXPECT_EQ(world.machine().WasWin(), row.wins);
        // Those on a button run back to the grid at the win.
        const bool returns = row.wins && row.onButtons[0];
        // Just the middle row returns anyone: it wins with its first miner on a button. In the
        // first row no one stands on a button, and in the last there is no win.
        EXPECT_EQ(world.On(0), returns ? miners[0] : nullptr);
    }
}

TEST(MergeGrid, AReturningStickmanRunsFacingItsCellAndThenRestsThere) {
    MergeWorld world;
    world.Place(2, 0);
    Stickman& runner = world.Spawn(1, {3.0f, 0.0f, 12.0f});
    world.Step();
    world.grid().RunToGrid(runner);
    // The cell is reserved when the run begins, not when it ends, so no other stickman can be sent
    // there meanwhile.
    EXPECT_EQ(world.On(1), &runner);
    EXPECT_EQ(runner._animator->currentStateName(), "Run");
    const engine::Vector3 cell = world.Cell(1).transform().position();
    ExpectNear(Heading(runner.transform()),
               glm::normalize(cell - engine::Vector3{3.0f, 0.0f, 12.0f}));
    // The run and the turn are checked apart: after 2.1 seconds the runner is on its cell, and 0.6
    // seconds later it faces the resting direction and idles.
    world.StepSeconds(2.1f);
    ExpectNear(runner.transform().position(), cell);
    world.StepSeconds(0.6f);
    ExpectNear(Heading(runner.transform()), {0.0f, 0.0f, -1.0f});
    EXPECT_EQ(runner._animator->currentStateName(), "Idle");

    Stickman& late = world.Spawn(1, {0.0f, 0.0f, 12.0f});
    // Cells 0 and 1 are taken already, so this fills the grid. RunToGrid must then leave the late
    // one where it stands.
    world.Place(3, 2);
    world.grid().RunToGrid(late);
    world.StepSeconds(2.1f);
    EXPECT_EQ(world.grid().FirstFreeCell(), nullptr);
    ExpectNear(late.transform().position(), {0.0f, 0.0f, 12.0f});  // the grid was full
}

TEST(MergeGrid, StickmenNotOnButtonsCanBeSentAway) {
    MergeWorld world;
    Stickman& parked = world.Place(1, 0);
    Stickman& digger = world.Place(1, 1);
    world.phases().OnPressStartMining();
    // Set after mining has started, so the choice of who is sent away rests on the flag at the
    // time of the call.
    parked.isOnExplosionButton = true;
    world.grid().DestroyAllStickmenThatAreNotOnButtons();
    EXPECT_TRUE(parked.gameObject().activeSelf());
    // Read in the same frame, without a step: the digger has to be inactive as soon as the call
    // returns.
    EXPECT_FALSE(digger.gameObject().activeSelf());
}

}  // namespace
}  // namespace Velk::Testing
