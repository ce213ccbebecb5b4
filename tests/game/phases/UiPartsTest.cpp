// The phases' small UI parts run headless: the purchase button following the money, the start
// menu's fades, and the finger cursor.
#include <gtest/gtest.h>

#include "MergeScene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/phases/FingerCursor.h"
#include "game/phases/MainMenu.h"
#include "game/phases/PurchaseButton.h"

namespace Velk::Testing {
namespace {

// Each test builds a small world, fetches live components by object name, drives them through
// setters, stepped frames or scripted input, and reads colours, flags and transforms back. The
// purchase button tests share this scene, the menu tests take theirs from MergeWorld, and the
// cursor test brings its own. In this JSON, ref 2 is the price text the button writes and ref 3
// the note whose alpha it dims. The fade checks depend on the seconds stepped before them, so
// moving a step changes what they prove.
constexpr const char* kShopScene = R"({"objects": [
    { "name": "Database", "components": [ { "type": "GameProgressionDatabase" } ] },
    { "name": "Canvas", "components": [ { "type": "RectTransform" }, { "type": "Canvas" } ],
      "children": [
        { "name": "Button", "components": [ { "type": "RectTransform" }, { "type": "Image" },
            { "type": "PurchaseButton", "fields": { "_cost": 50,
              "priceLabel": { "ref": 2 }, "otherActivityAssociatedLabels": [ { "ref": 3 } ] } } ],
          "children": [
            { "name": "Price", "id": 2, "components": [ { "type": "RectTransform" }, { "type": "Text" } ] } ] },
        { "name": "Note", "id": 3, "components": [ { "type": "RectTransform" }, { "type": "Text" } ] } ] } ]})";

TEST(PurchaseButton, ItsCostIsShownRoundedToEvenWithADollar) {
    GameWorld world;
    world.LoadText(kShopScene);
    auto& button = *world.Object("Button").GetComponent<PurchaseButton>();
    // Both ties are needed: 12.5 goes down to 12 and 13.5 up to 14, while half-up rounding would
    // give 13 and 14, and truncation 12 and 13.
    const struct {
        float cost;
        const char* text;
    } rows[] = {{12.5f, "12$"}, {13.5f, "14$"}, {244.14f, "244$"}, {0.0f, "0$"}};
    for (const auto& row : rows) {
        button.SetCost(row.cost);
        // Rounding belongs to the label alone; the cost itself keeps its fraction.
        EXPECT_EQ(button.Cost(), row.cost);
        EXPECT_EQ(world.Object("Price").GetComponent<engine::Text>()->text, row.text);
    }
}

TEST(PurchaseButton, ItCanOnlyBePressedWithTheMoneyForIt) {
    GameWorld world;
    world.LoadText(kShopScene);
    auto& button = *world.Object("Button").GetComponent<PurchaseButton>();
    auto& note = *world.Object("Note").GetComponent<engine::Text>();
    // Bound by reference so that SetValue changes the database's own money. No frame is stepped
    // after it, so the button has to react within the call.
    auto& money = Core::CommonGameplayFacade::_db()->Money;
    EXPECT_FALSE(button.IsInteractive()) << "no money at the start";
    // The note is not a child of the button; it dims only because it is listed in
    // otherActivityAssociatedLabels.
    EXPECT_FLOAT_EQ(note.color.a, button.DisabledAlpha());
    money.SetValue(50.0f);
    EXPECT_TRUE(button.IsInteractive());
    EXPECT_FLOAT_EQ(note.color.a, 1.0f);
    // Exactly 50 was enough for a cost of 50, and 49 is not, which pins the comparison as money >=
    // cost.
    money.SetValue(49.0f);
    EXPECT_FALSE(button.IsInteractive());
    button.SetCost(0.0f);
    money.SetValue(0.0f);
    EXPECT_TRUE(button.IsInteractive()) << "a free button is always pressable";

    // While inactive it does not follow; it catches up when it is shown again.
    button.SetCost(10.0f);
    button.gameObject().SetActive(false);
    money.SetValue(5.0f);
    button.gameObject().SetActive(true);
    EXPECT_FALSE(button.IsInteractive());
}

// The fade time sets a rate, not a fixed duration: from alpha 0.5 the fade ends between 0.4 and
// 0.54 s, while the full way back ends between 0.9 and 1.04 s.
TEST(MainMenu, FadingOutFromHalfTakesHalfTheFadeTimeAndLetsTheTapsThrough) {
    MergeWorld world({.menu = true});
    auto& group = *world.Object("Menu").GetComponent<engine::CanvasGroup>();
    auto& menu = *world.Object("Main Menu").GetComponent<MainMenu>();
    group.alpha = 0.5f;
    menu.HideMenu();
    world.StepSeconds(0.4f);
    EXPECT_GT(group.alpha, 0.0f);
    world.StepSeconds(0.14f);
    // Compared exactly, because the last fade step must land on 0 and not stop near it or pass
    // below.
    EXPECT_EQ(group.alpha, 0.0f);
    world.Step();
    // Checked one frame after alpha reached 0, which leaves the menu that frame to release the
    // taps.
    EXPECT_FALSE(group.blocksRaycasts);
    menu.ShowMenu();
    // Showing takes the taps back at once, while alpha is still at 0.
    EXPECT_TRUE(group.blocksRaycasts);
    world.StepSeconds(0.9f);
    EXPECT_LT(group.alpha, 1.0f);
    world.StepSeconds(0.14f);
    EXPECT_EQ(group.alpha, 1.0f);
}

// Zero is the edge case of a rate derived from the fade time, since dividing by it gives no finite
// step; alpha must still reach exactly 0 and 1.
TEST(MainMenu, AFadeWithoutAFadeTimeEndsAtOnce) {
    MergeWorld world({.menu = true});
    auto& group = *world.Object("Menu").GetComponent<engine::CanvasGroup>();
    auto& menu = *world.Object("Main Menu").GetComponent<MainMenu>();
    menu._fadeTime = 0.0f;
    menu.HideMenu();
    world.Step(2);
    EXPECT_EQ(group.alpha, 0.0f);
    menu.ShowMenu();
    world.Step(2);
    EXPECT_EQ(group.alpha, 1.0f);
}

TEST(MainMenu, TheFirstTouchOfTheRunHidesTheMenu) {
    MergeWorld world({.crowdMembers = 1, .menu = true});
    auto& group = *world.Object("Menu").GetComponent<engine::CanvasGroup>();
    world.StepSeconds(0.5f);
    EXPECT_EQ(group.alpha, 1.0f);
    // Scripted input is placed by absolute frame number, so the count is read after the idle half
    // second and the tap set one frame ahead.
    const auto frame = world.engine().time().frameCount();
    world.Script(engine::InputScript().Tap(frame + 1, {270.0f, 200.0f}));
    world.StepSeconds(0.2f);
    EXPECT_EQ(world.phases().gameState, StateManager::GameState::Run);
    EXPECT_LT(group.alpha, 1.0f);
    world.StepSeconds(1.0f);
    EXPECT_EQ(group.alpha, 0.0f);
}

TEST(FingerCursor, TheHandFollowsTheFingerAndShowsWhileItIsDown) {
    GameWorld world;
    world.LoadText(R"({"objects": [
        { "name": "Canvas", "components": [ { "type": "RectTransform" }, { "type": "Canvas" } ],
          "children": [ { "name": "Hand", "id": 1, "components": [ { "type": "RectTransform" },
            { "type": "Image" } ] } ] },
        { "name": "Cursor", "scale": [1.2, 1.2, 1.2], "components": [ { "type": "FingerCursor",
          "fields": { "_hand": { "ref": 1 }, "_followOffset": [10, -20, 0],
            "_scaleDuration": 0.2, "_scaleTo": 0.8, "_fadeDuration": 0.2 } } ] } ]})");
    auto& hand = *world.Object("Hand").GetComponent<engine::Image>();
    world.Step();
    EXPECT_EQ(hand.color.a, 0.0f);
    // The hand is drawn where the finger is, so as a raycast target it could take the taps meant
    // for the UI beneath.
    EXPECT_FALSE(hand.raycastTarget);
    const auto frame = world.engine().time().frameCount();
    world.Script(engine::InputScript()
                     .PressMouse(frame + 1, {100.0f, 200.0f})
                     .ReleaseMouse(frame + 20, {150.0f, 250.0f}));
    // This has to end before the release at frame + 20, yet outlast the 0.2 s fade and scale, so
    // that the hand is seen fully shown and shrunk.
    world.StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(hand.color.a, 1.0f);
    EXPECT_FLOAT_EQ(hand.transform().localScale().x, 0.8f);
    // The press point plus the follow offset: 100 + 10 = 110 across and 200 - 20 = 180 up.
    EXPECT_FLOAT_EQ(hand.transform().position().x, 110.0f);
    EXPECT_FLOAT_EQ(hand.transform().position().y, 180.0f);
    world.StepSeconds(0.4f);
    EXPECT_EQ(hand.color.a, 0.0f);
    EXPECT_FLOAT_EQ(hand.transform().localScale().x, 1.2f) << "back to the cursor's own scale";
    // The hand went on to the release point while fading out: 150 + 10 = 160.
    EXPECT_FLOAT_EQ(hand.transform().position().x, 160.0f);
}

}  // namespace
}  // namespace Velk::Testing
