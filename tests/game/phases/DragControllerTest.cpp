// Dragging on the merge grid with real pointer input on the cells' images: the drop decisions
// (merge, swap, move, return), the colours a drag shows, and mining started while a stickman is
// held.
#include <gtest/gtest.h>

#include <vector>

#include "MergeScene.h"
#include "engine/ui/Image.h"
#include "game/crowd/Miner.h"

namespace Velk::Testing {
namespace {

// A screen point that lies over none of the cells' images. A drag that ends here has no cell to
// land on, so its target falls back to the cell it started from.
constexpr engine::Vector2 kOffTheGrid{270.0f, 900.0f};

// Compares world positions axis by axis with EXPECT_FLOAT_EQ, which allows a few units in the last
// place. The stickman must therefore already rest on the cell: one still easing towards it fails.
void ExpectAt(const Stickman& stickman, const GridCell& cell) {
    const engine::Vector3 at = stickman.transform().position();
    const engine::Vector3 expected = cell.transform().position();
    EXPECT_FLOAT_EQ(at.x, expected.x);
    EXPECT_FLOAT_EQ(at.y, expected.y);
    EXPECT_FLOAT_EQ(at.z, expected.z);
}

engine::Color ColourOf(const GridCell& cell) {
    return cell.cellImage->color;
}

// Every test gets its own MergeWorld with the default scene. The fixture counts OnMerged, so a
// test can tell a real merge from a swap that ends with the same cells filled.
class DragTest : public ::testing::Test {
protected:
    // Presses at `from`, moves to `to` over `steps` frames and lets go there.
    void Drag(engine::Vector2 from, engine::Vector2 to, int steps = 6) {
        // Scripts name absolute frames, so the drag is placed relative to the current count and
        // starts on the next frame. With the default 6 steps the world runs 8 frames, which takes
        // it past the release.
        const auto frame = world.engine().time().frameCount();
        world.Script(engine::InputScript().Drag(frame + 1, from, to, steps));
        world.Step(steps + 2);
    }
    void DragCells(int from, int to) { Drag(world.CellOnScreen(from), world.CellOnScreen(to)); }
    int Merges() const { return merges_; }

    MergeWorld world;

private:
    int merges_ = 0;
    // Declared after world and merges_ because members are built in that order and destroyed in
    // reverse: the subscription needs a living drag controller when it is made, and it is dropped
    // before the world goes.
    engine::Subscription merged_ = world.drag().OnMerged.Subscribe([this] { ++merges_; });
};

TEST_F(DragTest, DroppingOnAStickmanOfTheSameLevelLeavesOneOfTheNextLevelThere) {
    world.Place(1, 0);
    world.Place(1, 1);
    DragCells(0, 1);
    // One frame more than the drop itself before anything is counted. Two stickmen of level 1 went
    // in, and the scene must hold a single one of level 2.
    world.Step();
    EXPECT_EQ(world.On(0), nullptr);
    ASSERT_NE(world.On(1), nullptr);
    // Taken from the cell after the drop, not kept from Place, because a merge may leave the
    // placed objects destroyed.
    Stickman& merged = *world.On(1);
    EXPECT_EQ(world.LevelOf(merged), 2);
    EXPECT_TRUE(merged.addedToGrid);
    EXPECT_EQ(Merges(), 1);
    EXPECT_EQ(world.StickmenInScene(), 1);
    ExpectAt(merged, world.Cell(1));
    // The position was right straight after the merge, but the size needs time: after 0.6 seconds
    // the scale must have reached the level's unitScale.
    world.StepSeconds(0.6f);
    EXPECT_FLOAT_EQ(merged.transform().localScale().x, merged.miner->unitScale);
    EXPECT_FALSE(world.drag().IsDragging);
    EXPECT_FALSE(world.drag().OriginalCell);
    EXPECT_FALSE(world.drag().SelectedGridCell);
}

TEST_F(DragTest, DroppingOnAnotherLevelSwapsTheTwoOntoTheirNewCells) {
    Stickman& low = world.Place(1, 0);
    Stickman& high = world.Place(2, 1);
    // No one is destroyed by a swap, so the references from Place stay valid, and comparing
    // addresses shows that the same two objects changed cells.
    DragCells(0, 1);
    EXPECT_EQ(world.On(0), &high);
    EXPECT_EQ(world.On(1), &low);
    ExpectAt(high, world.Cell(0));
    ExpectAt(low, world.Cell(1));
    EXPECT_EQ(Merges(), 0);
}

// The highest level has nothing to merge into: two of them swap like different levels.
TEST_F(DragTest, TwoStickmenOfTheHighestLevelSwapInsteadOfMerging) {
    // Equal levels would normally merge. Here the missing next level alone turns the drop into a
    // swap, so the level comparison cannot be the only condition for merging.
    Stickman& first = world.Place(5, 0);
    Stickman& second = world.Place(5, 1);
    DragCells(0, 1);
    EXPECT_EQ(world.On(0), &second);
    EXPECT_EQ(world.On(1), &first);
    EXPECT_EQ(Merges(), 0);
    EXPECT_EQ(world.StickmenInScene(), 2);
}

// A level record whose next level is not a stickman (fixtures/settings/BrokenMiner.json): the drop
// swaps the two, and nobody is lost.
TEST_F(DragTest, AMergeThatCannotBeMadeLeavesBothStickmen) {
    Stickman& first = world.Place(1, 0);
    Stickman& second = world.Place(1, 1);
    // The cast to a reference throws if the asset is not a Miner, so a wrong fixture stops the
    // test here. Both stickmen get the same record, and the logged error shows that the merge was
    // tried before the swap.
    auto& broken = dynamic_cast<Miner&>(world.engine().content().LoadAsset("BrokenMiner"));
    first.miner = &broken;
    second.miner = &broken;
    engine::LogCapture log;
    DragCells(0, 1);
    world.Step();
    EXPECT_TRUE(log.ContainsError("has no Stickman")) << log.Joined();
    EXPECT_EQ(world.On(0), &second);
    EXPECT_EQ(world.On(1), &first);
    EXPECT_EQ(world.StickmenInScene(), 2);
    EXPECT_EQ(Merges(), 0);
}

TEST(Drag, ADropLandsOnAnEmptyCellOrElseReturnsHome) {
    struct Row {
        const char* name;
        int target;   // cell the pointer is let go over; -1 off the grid
        int landsOn;  // cell the stickman ends on
    };
    const Row rows[] = {
        {"empty cell", 2, 2},
        {"own cell", 0, 0},
        {"off the grid", -1, 0},
    };
    // The world starts without a scene because each row loads its own through Reload, which keeps
    // a stickman from one row out of the next.
    MergeWorld world(kNoScene);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        world.Reload({});
        Stickman& dragged = world.Place(1, 0);
        const engine::Vector2 from = world.CellOnScreen(0);
        // Dropping on the own cell still moves the pointer, by 8 and 4 pixels, so this row is a
        // short drag and not a mere click. A negative target uses the point off the grid.
        const engine::Vector2 to = row.target < 0    ? kOffTheGrid
                                   : row.target == 0 ? from + engine::Vector2{8.0f, 4.0f}
                                                     : world.CellOnScreen(row.target);
        const auto frame = world.engine().time().frameCount();
        world.Script(engine::InputScript().Drag(frame + 1, from, to, 6));
        world.Step(8);
        EXPECT_EQ(world.On(row.landsOn), &dragged);
        ExpectAt(dragged, world.Cell(row.landsOn));
        // When the stickman moved, its old cell must have let go of it, or one stickman would be
        // held by two cells. In the other two rows cell 0 is where it belongs.
        if (row.landsOn != 0) {
            EXPECT_EQ(world.On(0), nullptr);
        }
    }
}

TEST_F(DragTest, TheCellsShowWhatADropWouldDo) {
    world.Place(1, 0);
    world.Place(1, 1);
    world.Place(2, 2);
    GridCell& start = world.Cell(0);
    GridCell& same = world.Cell(1);
    GridCell& other = world.Cell(2);
    const auto frame = world.engine().time().frameCount();
    // The steps below add up to 1, 4, 7, 10 and 13 frames. The first check thus falls on the press
    // itself, and each later one comes a frame after a scripted move or the release.
    world.Script(engine::InputScript()
                     .PressMouse(frame + 1, world.CellOnScreen(0))
                     .MoveMouse(frame + 3, world.CellOnScreen(1))
                     .MoveMouse(frame + 6, world.CellOnScreen(2))
                     .MoveMouse(frame + 9, kOffTheGrid)
                     .ReleaseMouse(frame + 12, kOffTheGrid));
    world.Step(1);
    EXPECT_EQ(ColourOf(start), start.available) << "the drag starts here";
    world.Step(3);
    EXPECT_EQ(ColourOf(same), same.merge);
    EXPECT_EQ(ColourOf(start), start.normal) << "left behind";
    EXPECT_EQ(world.drag().SelectedGridCell.Get(), &same);
    world.Step(3);
    EXPECT_EQ(ColourOf(other), other.taken);
    EXPECT_EQ(ColourOf(same), same.normal);
    world.Step(3);
    EXPECT_EQ(world.drag().SelectedGridCell.Get(), &start) << "off the grid a drop goes home";
    world.Step(3);
    // After the release no cell may keep a highlight, including the start cell, which was the
    // target when the pointer let go.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(ColourOf(world.Cell(i)), world.Cell(i).normal) << i;
    }
    EXPECT_NE(world.On(0), nullptr) << "the drop went home";
}

// Slipping off a cell and straight back onto it keeps it as the drop's target.
TEST_F(DragTest, APointerThatComesStraightBackKeepsItsCell) {
    Stickman& dragged = world.Place(1, 0);
    const engine::Vector2 target = world.CellOnScreen(1);
    const auto frame = world.engine().time().frameCount();
    // The pointer is off the grid for a single frame, from frame + 5 to frame + 6, and back on the
    // cell two frames before the release. If the late exit won over the return, the stickman would
    // go home to cell 0.
    world.Script(engine::InputScript()
                     .PressMouse(frame + 1, world.CellOnScreen(0))
                     .MoveMouse(frame + 3, target)
                     .MoveMouse(frame + 5, kOffTheGrid)
                     .MoveMouse(frame + 6, target)
                     .ReleaseMouse(frame + 8, target));
    world.Step(9);
    EXPECT_EQ(world.On(1), &dragged);
    EXPECT_EQ(ColourOf(world.Cell(1)), world.Cell(1).normal);
}

TEST_F(DragTest, TheHeldStickmanFollowsTheFingerAndStaysWhereMiningStartedWhenItEnds) {
    Stickman& dragged = world.Place(1, 0);
    const engine::Vector2 held{300.0f, 300.0f};
    const auto frame = world.engine().time().frameCount();
    // The release is scripted over cell 1 for frame + 10, well after mining starts at frame + 4,
    // so it arrives when there is no longer a drag to finish.
    world.Script(engine::InputScript()
                     .PressMouse(frame + 1, world.CellOnScreen(0))
                     .MoveMouse(frame + 3, held)
                     .ReleaseMouse(frame + 10, world.CellOnScreen(1)));
    world.Step(4);
    // Projects the stickman's world position back to the screen, where it must lie within half a
    // pixel of the pointer.
    const engine::Vector2 shown = world.ScreenPoint(dragged.transform().position());
    EXPECT_NEAR(shown.x, held.x, 0.5f);
    EXPECT_NEAR(shown.y, held.y, 0.5f);
    EXPECT_FLOAT_EQ(dragged.transform().position().y, 0.0f) << "it slides at its own height";
    const engine::Vector3 left = dragged.transform().position();

    world.phases().OnPressStartMining();
    EXPECT_FALSE(world.drag().IsDragging);
    EXPECT_FALSE(world.drag().enabled());
    // Runs to frame + 12, past the release. Had the drag still been alive, the stickman would have
    // landed on cell 1 or gone home.
    world.Step(8);
    const engine::Vector3 now = dragged.transform().position();
    EXPECT_FLOAT_EQ(now.x, left.x);
    EXPECT_FLOAT_EQ(now.z, left.z);
}

TEST_F(DragTest, AHeldStickmanThatIsDestroyedEndsTheDrag) {
    Stickman& held = world.Place(1, 0);
    const auto frame = world.engine().time().frameCount();
    world.Script(engine::InputScript()
                     .PressMouse(frame + 1, world.CellOnScreen(0))
                     .MoveMouse(frame + 3, world.CellOnScreen(1))
                     .ReleaseMouse(frame + 6, world.CellOnScreen(1)));
    world.Step(3);
    ASSERT_TRUE(world.drag().IsDragging);
    // Destroyed while the pointer is over cell 1 and still pressed. The release three frames later
    // must put nothing on either cell, and the reference must not be used from here on.
    engine::Destroy(held.gameObject());
    world.Step(4);
    EXPECT_FALSE(world.drag().IsDragging);
    EXPECT_EQ(world.On(0), nullptr);
    EXPECT_EQ(world.On(1), nullptr);
}

TEST_F(DragTest, PressingAnEmptyCellStartsNoDrag) {
    const auto frame = world.engine().time().frameCount();
    world.Script(engine::InputScript().PressMouse(frame + 1, world.CellOnScreen(1)));
    world.Step(2);
    EXPECT_FALSE(world.drag().IsDragging);
    EXPECT_EQ(ColourOf(world.Cell(1)), world.Cell(1).normal);
}

TEST_F(DragTest, EachCellsImageCoversItsTileOnTheScreen) {
    world.Step();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // Brings the rectangles up to date before their screen bounds are read.
        world.ui().Layout();
        const engine::UiRect shown = world.Cell(i).cellImage->rectTransform()->ScreenBounds();
        const engine::Vector2 centre = world.CellOnScreen(i);
        EXPECT_TRUE(shown.Contains(centre));
        // A tile 2.5 wide: its near edge is wider on the screen than the spacing of the cells'
        // centres would allow if the images were larger than their tiles.
        const engine::Vector3 a =
            world.Cell(i).transform().position() - engine::Vector3{1.25f, 0, 0};
        const engine::Vector3 b =
            world.Cell(i).transform().position() + engine::Vector3{1.25f, 0, 0};
        // Lower bound: the tile's width projected through its centre, 1.25 to each side, less half
        // a pixel for rounding.
        EXPECT_GE(shown.width, world.ScreenPoint(b).x - world.ScreenPoint(a).x - 0.5f);
        // Upper bound: the distance between two neighbouring centres. An image narrower than that
        // cannot reach into the next cell's image and take its presses.
        EXPECT_LT(shown.width, world.CellOnScreen(1).x - world.CellOnScreen(0).x);
    }
}

}  // namespace
}  // namespace Velk::Testing
