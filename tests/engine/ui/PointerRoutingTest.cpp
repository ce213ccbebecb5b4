/*
 * Plays mouse and touch scripts over overlapping elements and checks which of them receive the
 * pointer calls, and in what order. Most targets are an Image, which the hit test can find, next
 * to a PointerProbe, which writes what it gets to a journal. A test builds its tree, runs a script
 * for some frames and compares the journal. Tests that go through several variants build a new
 * world for each one, so that hover state and entries do not carry over.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerProbe.h"
#include "engine/ui/UiTestWorld.h"
#include "engine/ui/WorldPointerRaycaster.h"

namespace engine::testing {
namespace {

using Journal = std::vector<std::string>;

// The default 540x960 screen: canvas units are half a pixel. Element "A" covers x 220..320 and
// y 430..530 in pixels; "B" overlaps its right half (x 270..370).
constexpr Vector2 kOnA{240, 480};
// Inside the strip x 270..320 that A and B share, so only the drawing order decides.
constexpr Vector2 kOnBoth{300, 480};
// Near the corner of the screen, where none of the elements in these tests reach.
constexpr Vector2 kOnNothing{20, 20};

class PointerRoutingTest : public ::testing::Test {
protected:
    PointerRoutingTest() { world_.StartEmpty(); }

    engine::Canvas& MakeCanvas(int sortOrder = 0) { return world_.AddCanvas("Canvas", sortOrder); }

    // Both components are needed: without the Image the pointer would not find the element, and
    // without the probe nothing would be recorded.
    RectTransform& Target(std::string name, Component& parent,
                          ElementDesc desc = {.sizeDelta = {200, 200}}) {
        RectTransform& rect = world_.AddElement(std::move(name), parent, desc);
        rect.gameObject().AddComponent<Image>();
        rect.gameObject().AddComponent<PointerProbe>().journal = &journal_;
        return rect;
    }
    RectTransform& TargetB(Component& parent) {
        return Target("B", parent, {.anchoredPosition = {100, 0}, .sizeDelta = {200, 200}});
    }

    // Frame numbers in a script count from the start of the world, not from this call, so a second
    // run in the same test has to continue after the frames already stepped.
    void Run(InputScript script, int frames) {
        world_.Script(std::move(script));
        world_.Step(frames);
    }

    UiTestWorld world_{[](TypeRegistry& types) { types.Register<PointerProbe>(); }};
    Journal journal_;
};

TEST_F(PointerRoutingTest, TheLastDrawnElementUnderThePointerGetsTheTap) {
    auto& canvas = MakeCanvas();
    Target("A", canvas);
    TargetB(canvas);
    Run(InputScript().Tap(1, kOnBoth), 3);
    // No entry for A: the element on top takes the tap and the one below does not hear of it.
    // There is no exit either, because the mouse stays where it clicked.
    EXPECT_EQ(journal_, (Journal{"B.Enter", "B.Down", "B.Up", "B.Click"}));
}

TEST_F(PointerRoutingTest, TheCanvasWithTheHigherSortOrderIsOnTopWhateverTheEnableOrder) {
    // The front canvas is made first on purpose. If later canvases simply went on top, Back would
    // get the tap.
    auto& front = MakeCanvas(5);
    Target("Front", front);
    auto& back = MakeCanvas(0);
    Target("Back", back);
    Run(InputScript().Tap(1, kOnA), 3);
    EXPECT_EQ(journal_, (Journal{"Front.Enter", "Front.Down", "Front.Up", "Front.Click"}));
}

TEST_F(PointerRoutingTest, GroupsThatBlockStopThePointerAndOthersLetItThrough) {
    struct Case {
        const char* name;
        bool groupBlocks;
        bool coverIsTarget;
        const char* receiver;
    };
    // The third case shows that blocksRaycasts alone catches nothing: the group blocks, but its
    // graphic is no target, so the tap reaches A.
    const Case cases[] = {
        {"a blocking group's graphic takes it", true, true, "Cover"},
        {"a non-blocking group lets it through", false, true, "A"},
        {"a graphic that is no raycast target lets it through", true, false, "A"},
    };
    for (const Case& each : cases) {
        UiTestWorld world([](TypeRegistry& types) { types.Register<PointerProbe>(); });
        world.StartEmpty();
        Journal journal;
        auto& canvas = world.AddCanvas();
        // Does the same as Target, but with the world and journal of this case instead of the
        // fixture's.
        const auto target = [&](std::string name, Component& parent) -> GameObject& {
            RectTransform& rect =
                world.AddElement(std::move(name), parent, {.sizeDelta = {200, 200}});
            rect.gameObject().AddComponent<Image>();
            rect.gameObject().AddComponent<PointerProbe>().journal = &journal;
            return rect.gameObject();
        };
        target("A", canvas);
        // The group has no Image of its own, so only Cover can stand between the pointer and A.
        RectTransform& group = world.AddElement("Group", canvas, {.sizeDelta = {400, 400}});
        group.gameObject().AddComponent<CanvasGroup>().blocksRaycasts = each.groupBlocks;
        target("Cover", group).GetComponent<Image>()->raycastTarget = each.coverIsTarget;
        world.Script(InputScript().Tap(1, kOnA));
        world.Step(3);
        const std::string receiver = each.receiver;
        EXPECT_EQ(journal, (Journal{receiver + ".Enter", receiver + ".Down", receiver + ".Up",
                                    receiver + ".Click"}))
            << each.name;
    }
}

TEST_F(PointerRoutingTest, DisabledOrInactiveElementsNeverGetEvents) {
    enum class Off { Graphic, Object, Handler, Parent };
    // Top lies exactly over A in all four variants, so whatever Top lets through ends up at A.
    for (const Off off : {Off::Graphic, Off::Object, Off::Handler, Off::Parent}) {
        UiTestWorld world([](TypeRegistry& types) { types.Register<PointerProbe>(); });
        world.StartEmpty();
        Journal journal;
        auto& canvas = world.AddCanvas();
        RectTransform& below = world.AddElement("A", canvas, {.sizeDelta = {200, 200}});
        below.gameObject().AddComponent<Image>();
        below.gameObject().AddComponent<PointerProbe>().journal = &journal;
        RectTransform& parent = world.AddElement("Parent", canvas, {.sizeDelta = {200, 200}});
        RectTransform& top = world.AddElement("Top", parent, {.sizeDelta = {200, 200}});
        Image& image = top.gameObject().AddComponent<Image>();
        PointerProbe& probe = top.gameObject().AddComponent<PointerProbe>();
        probe.journal = &journal;
        switch (off) {
            case Off::Graphic:
                image.SetEnabled(false);
                break;
            case Off::Object:
                top.gameObject().SetActive(false);
                break;
            // Only the probe is switched off. The Image is still hit, and the tap does not go on
            // to A, which is a sibling of Top's parent and not an ancestor.
            case Off::Handler:
                probe.SetEnabled(false);
                break;
            case Off::Parent:
                parent.gameObject().SetActive(false);
                break;
        }
        world.Script(InputScript().Tap(1, kOnA));
        world.Step(3);
        // Holds for all four variants, whether or not the tap reaches A.
        EXPECT_TRUE(std::none_of(journal.begin(), journal.end(), [](const std::string& entry) {
            return entry.starts_with("Top.");
        })) << static_cast<int>(off);
        if (off == Off::Handler) {
            EXPECT_TRUE(journal.empty()) << "the enabled image still covers A";
        } else {
            EXPECT_EQ(journal, (Journal{"A.Enter", "A.Down", "A.Up", "A.Click"}))
                << static_cast<int>(off);
        }
    }
}

TEST_F(PointerRoutingTest, ADragBeginsOnlyPastTheThreshold) {
    auto& canvas = MakeCanvas();
    Target("A", canvas);
    // 6 pixels: under the 10-pixel threshold.
    Run(InputScript().Drag(1, kOnA, kOnA + Vector2{6, 0}, 3), 6);
    EXPECT_EQ(journal_, (Journal{"A.Enter", "A.Down", "A.Up", "A.Click"}));

    journal_.clear();
    // Moves 40 pixels, to x 280, which is still inside A. The start frame follows the frames
    // already run.
    Run(InputScript().Drag(world_.engine().time().frameCount() + 1, kOnA, kOnA + Vector2{40, 0}, 4),
        7);
    ASSERT_FALSE(journal_.empty());
    // No new enter, because the mouse never left A after the first run.
    EXPECT_EQ(journal_.front(), "A.Down");
    const auto begin = std::find(journal_.begin(), journal_.end(), "A.BeginDrag");
    ASSERT_NE(begin, journal_.end());
    // At least one: how many drag calls arrive depends on how the script spreads the movement over
    // the frames.
    EXPECT_GE(std::count(begin, journal_.end(), "A.Drag"), 1);
    const auto end = std::find(begin, journal_.end(), "A.EndDrag");
    ASSERT_NE(end, journal_.end());
    // The drag ends before the up call. A drag does not cancel the click as long as the release is
    // over the same element.
    EXPECT_EQ(Journal(end, journal_.end()), (Journal{"A.EndDrag", "A.Up", "A.Click"}))
        << "released over the element it went down on";
}

TEST_F(PointerRoutingTest, AClickNeedsTheDownAndTheUpOnTheSameElement) {
    auto& canvas = MakeCanvas();
    Target("Left", canvas, {.anchoredPosition = {-300, 0}, .sizeDelta = {200, 200}});
    Target("Right", canvas, {.anchoredPosition = {300, 0}, .sizeDelta = {200, 200}});
    // Left is at x 70..170, Right at 370..470.
    Run(InputScript().Drag(1, {120, 480}, {420, 480}, 5), 8);
    // The up call goes to the element that was pressed, not to the one under the pointer at the
    // release. The entries are counted because the number of drag calls in between is not fixed.
    EXPECT_EQ(std::count(journal_.begin(), journal_.end(), "Left.Up"), 1);
    EXPECT_EQ(std::count(journal_.begin(), journal_.end(), "Right.Enter"), 1);
    EXPECT_EQ(std::count(journal_.begin(), journal_.end(), "Left.Exit"), 1);
    EXPECT_EQ(std::count(journal_.begin(), journal_.end(), "Left.EndDrag"), 1)
        << "the drag stays with the element it began on";
    EXPECT_TRUE(std::none_of(journal_.begin(), journal_.end(), [](const std::string& entry) {
        return entry.ends_with(".Click") || entry.starts_with("Right.Down") ||
               entry.starts_with("Right.Up");
    }));
}

TEST_F(PointerRoutingTest, EnterAndExitFollowTheMouseThroughParentsAndChildren) {
    auto& canvas = MakeCanvas();
    // Covers x 20..520 and y 405..555, so both children and the gap between them lie on it.
    RectTransform& panel = Target("Panel", canvas, {.sizeDelta = {1000, 300}});
    Target("Left", panel, {.anchoredPosition = {-300, 0}, .sizeDelta = {200, 200}});
    Target("Right", panel, {.anchoredPosition = {300, 0}, .sizeDelta = {200, 200}});
    // One move a frame, so that each stop is seen: Left, Right, the gap between them and then off
    // the panel.
    Run(InputScript()
            .MoveMouse(1, {120, 480})
            .MoveMouse(2, {420, 480})
            .MoveMouse(3, {270, 480})
            .MoveMouse(4, kOnNothing),
        5);
    // The parent is entered before the child. Going from Left to Right leaves the panel entered,
    // since it is above both; it is left only when the pointer is off all three.
    EXPECT_EQ(journal_, (Journal{"Panel.Enter", "Left.Enter", "Left.Exit", "Right.Enter",
                                 "Right.Exit", "Panel.Exit"}));
}

TEST_F(PointerRoutingTest, TouchesTapAndLeaveWhenTheyLift) {
    auto& canvas = MakeCanvas();
    Target("A", canvas);
    // Frame 1, finger 3. Unlike the mouse, a lifted finger is no longer anywhere, so the tap ends
    // with an exit.
    Run(InputScript().TouchTap(1, 3, kOnA), 3);
    EXPECT_EQ(journal_, (Journal{"A.Enter", "A.Down", "A.Up", "A.Click", "A.Exit"}));
}

TEST_F(PointerRoutingTest, ACancelledTouchClicksNothing) {
    auto& canvas = MakeCanvas();
    Target("A", canvas);
    // The cancel still brings the up and the exit, so a handler that keeps a pressed state can
    // reset it. Only the click is missing.
    Run(InputScript().TouchDown(1, 0, kOnA).TouchCancel(2, 0, kOnA), 3);
    EXPECT_EQ(journal_, (Journal{"A.Enter", "A.Down", "A.Up", "A.Exit"}));
}

TEST_F(PointerRoutingTest, PointerOverUiComesFromTheSameHitTest) {
    auto& canvas = MakeCanvas();
    Target("A", canvas);
    RectTransform& label = world_.AddElement("Label", canvas, {.anchoredPosition = {0, 400}});
    // Drawn but no raycast target, so the second stop below counts as not over the UI.
    label.gameObject().AddComponent<Image>().raycastTarget = false;
    // Label covers x 245..295, y 655..705.
    std::vector<bool> over;
    world_.Script(
        InputScript().MoveMouse(1, kOnA).MoveMouse(2, {270, 680}).MoveMouse(3, kOnNothing));
    // Steps one frame at a time because the answer is for the current frame; after three steps at
    // once only the last could be read.
    for (int frame = 0; frame < 3; ++frame) {
        world_.Step();
        over.push_back(world_.input().IsPointerOverUI());
    }
    EXPECT_EQ(over, (std::vector<bool>{true, false, false}));

    // An unknown id gives false and is not an error.
    EXPECT_FALSE(world_.ui().events().IsPointerOverUI(7)) << "a finger never seen";
    world_.Script(InputScript().TouchDown(world_.engine().time().frameCount() + 1, 7, kOnA));
    world_.Step();
    EXPECT_TRUE(world_.input().IsPointerOverUI(7));
    // The mouse was last moved to an empty spot, so this can be true only because of the finger.
    EXPECT_TRUE(world_.input().IsPointerOverUI()) << "the mouse id stands for the primary finger";
}

// Hits the crate at any position. Whether the crate gets a call then depends only on whether the
// UI was hit first.
class CrateRaycaster final : public WorldPointerRaycaster {
public:
    explicit CrateRaycaster(GameObject& crate) : crate_(crate) {}
    GameObject* Raycast(Vector2) override { return &crate_; }

private:
    GameObject& crate_;
};

TEST_F(PointerRoutingTest, ThreeDObjectsGetWhatTheUiDoesNotCatch) {
    auto& canvas = MakeCanvas();
    Target("A", canvas);
    GameObject& crate = world_.scene().CreateGameObject("Crate");
    crate.AddComponent<PointerProbe>().journal = &journal_;
    CrateRaycaster raycaster(crate);
    // Handed over as a plain pointer to a local object, so it has to be taken out again before the
    // test body ends; the world lives longer than that.
    world_.ui().events().SetWorldRaycaster(&raycaster);
    Run(InputScript().Tap(1, kOnNothing), 2);
    EXPECT_FALSE(world_.input().IsPointerOverUI()) << "a 3D object is not UI";
    // Starts at frame 3 because the first run used two frames. The raycaster would return the
    // crate here too, so A getting the tap shows that the UI goes first.
    Run(InputScript().Tap(3, kOnA), 3);
    world_.ui().events().SetWorldRaycaster(nullptr);
    // The crate is left before A is entered, just as between two UI elements.
    EXPECT_EQ(journal_, (Journal{"Crate.Enter", "Crate.Down", "Crate.Up", "Crate.Click",
                                 "Crate.Exit", "A.Enter", "A.Down", "A.Up", "A.Click"}));
}

}  // namespace
}  // namespace engine::testing
