/*
 * Loads a small shop scene from JSON, plays scripted taps and mouse moves into it, and checks what
 * reaches the button's callbacks, events and pressed and hover state. The fixture builds a world
 * that knows Wallet, starts the scene and looks up the two components the tests read. A tap goes
 * from the input script through the stepped frames to the button, which runs the operations that
 * the scene data wires to the Wallet. The last test loads its own text instead, because there the
 * load has to fail.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiTestWorld.h"

namespace engine::testing {
namespace {

// What the designer wires the buy button to in this scene.
class Wallet : public Component {
    DELVE_TYPE(Wallet)
public:
    // Kept apart from spent so that a test can tell both wired callbacks ran: one tap gives
    // purchases 1 and spent 125.
    int purchases = 0;
    int spent = 0;
    void Buy() { ++purchases; }
    void Spend(int amount) { spent += amount; }

    // The scene's "operation" entries refer to these strings, so the two have to change together.
    // Spend gets its argument from the "int" of its entry.
    static void Reflect(TypeBuilder<Wallet>& type) {
        type.Operation("Buy", &Wallet::Buy).Operation("Spend", &Wallet::Spend);
    }
};

// A 400 x 200 button in the middle of the 540 x 960 screen (pixels 170..370 x 430..530) with a
// label inset by 15 pixels, under a group the test may make non-interactable.
constexpr const char* kScene = R"({
  "objects": [
    { "name": "Canvas", "components": [ { "type": "RectTransform" }, { "type": "Canvas" } ],
      "children": [
        { "name": "Shop", "components": [
            { "type": "RectTransform", "fields": { "anchorMin": [0, 0], "anchorMax": [1, 1],
                                                   "sizeDelta": [0, 0] } },
            { "type": "CanvasGroup" } ],
          "children": [
            { "name": "BuyButton", "components": [
                { "type": "RectTransform", "fields": { "sizeDelta": [400, 200] } },
                { "type": "RoundedImage", "fields": { "radii": [24, 24, 24, 24],
                                                       "color": "#33AA55" } },
                { "type": "Button", "fields": { "onClick": [
                    { "target": 10, "component": "Wallet", "operation": "Buy" },
                    { "target": 10, "component": "Wallet", "operation": "Spend", "int": 125 }
                ] } } ],
              "children": [
                { "name": "Price", "components": [
                    { "type": "RectTransform", "fields": { "anchorMin": [0, 0],
                                                           "anchorMax": [1, 1],
                                                           "sizeDelta": [-60, -60] } },
                    { "type": "Text", "fields": { "text": "125", "alignment": 4 } } ] }
              ] }
          ] }
      ] },
    { "name": "Wallet", "id": 10, "components": [ { "type": "Wallet" } ] }
  ]
})";

class ButtonSceneTest : public ::testing::Test {
protected:
    // The scene must be started before the lookups, which search the objects it creates.
    ButtonSceneTest() {
        world_.Start(kScene);
        wallet_ = world_.scene().FindObjectOfType<Wallet>();
        button_ = world_.scene().FindObjectOfType<Button>();
    }

    // Script frames are absolute frame numbers, so the tap is set for the frame after the current
    // one. That is what lets one test tap several times.
    void Tap(Vector2 at) {
        const std::int64_t next = world_.engine().time().frameCount() + 1;
        world_.Script(InputScript().Tap(next, at));
        world_.Step(3);
    }

    // Wallet is registered while the world is being constructed, before the constructor body loads
    // a scene that names it.
    UiTestWorld world_{[](TypeRegistry& types) { types.Register<Wallet>(); }};
    Wallet* wallet_ = nullptr;
    Button* button_ = nullptr;
};

TEST_F(ButtonSceneTest, ATapCallsTheDesignersCallbacksAndTheClickEvent) {
    ASSERT_NE(wallet_, nullptr);
    ASSERT_NE(button_, nullptr);
    int clicks = 0;
    // The lambda holds clicks by reference, so it may run only while this test body is alive.
    const Subscription counting = button_->Clicked().Subscribe([&] { ++clicks; });
    Tap({200, 450});  // on the text label inside the button: the click goes up to the button
    EXPECT_EQ(wallet_->purchases, 1);
    EXPECT_EQ(wallet_->spent, 125);
    EXPECT_EQ(clicks, 1);

    Tap({100, 480});  // beside it
    EXPECT_EQ(wallet_->purchases, 1);
}

TEST_F(ButtonSceneTest, TheRoundedCornersAreNotPartOfTheButton) {
    // The radius of 24 units is 12 pixels, which puts the arc's centre at (182, 442). This point
    // is 11 pixels from it on both axes, about 15.6 in all, so it lies in the cut-off corner.
    Tap({171, 431});  // inside the rect, outside the bottom-left corner's arc
    EXPECT_EQ(wallet_->purchases, 0);
    // Beyond the arc's centre on both axes, where the rounding cuts nothing away.
    Tap({185, 445});
    EXPECT_EQ(wallet_->purchases, 1);
}

TEST_F(ButtonSceneTest, NothingHappensWhileTheButtonOrAGroupAboveIsNotInteractable) {
    button_->SetInteractable(false);
    Tap({270, 480});
    EXPECT_EQ(wallet_->purchases, 0);
    EXPECT_FALSE(button_->isPressed()) << "released again";

    button_->SetInteractable(true);
    // The button itself is interactable again by now, so only the group above it can be what
    // refuses the tap.
    world_.scene().Find("Shop")->GetComponent<CanvasGroup>()->interactable = false;
    Tap({270, 480});
    EXPECT_EQ(wallet_->purchases, 0);
    button_->Click();
    EXPECT_EQ(wallet_->purchases, 0) << "a click from code is refused too";

    world_.scene().Find("Shop")->GetComponent<CanvasGroup>()->interactable = true;
    Tap({270, 480});
    // One purchase in total: the refused taps were dropped, not kept until the button could take
    // them.
    EXPECT_EQ(wallet_->purchases, 1);
}

TEST_F(ButtonSceneTest, PressedAndHoverStatesFollowThePointer) {
    std::string seen;
    const Subscription down = button_->PointerDown().Subscribe([&] { seen += "D"; });
    const Subscription up = button_->PointerUp().Subscribe([&] { seen += "U"; });
    const Subscription enter = button_->PointerEnter().Subscribe([&] { seen += "E"; });
    const Subscription exit = button_->PointerExit().Subscribe([&] { seen += "X"; });
    world_.Script(InputScript()
                      .MoveMouse(1, {270, 480})
                      .PressMouse(2, {270, 480})
                      .ReleaseMouse(4, {270, 480})
                      .MoveMouse(5, {20, 20}));
    // Plays the move and the press. The three steps further down play the release on frame 4 and
    // the move away on frame 5.
    world_.Step(2);
    EXPECT_TRUE(button_->isHovered());
    EXPECT_TRUE(button_->isPressed());
    world_.Step(3);
    EXPECT_FALSE(button_->isPressed());
    EXPECT_FALSE(button_->isHovered());
    EXPECT_EQ(seen, "EDUX");
}

TEST(ButtonContent, AnUnknownCallbackOperationFailsTheLoad) {
    UiTestWorld world;
    // The target id and the component both exist, so the operation name is the one part that
    // cannot be resolved.
    const bool loaded = world.engine().TryLoadText(R"({"objects": [
        { "name": "B", "id": 1, "components": [ { "type": "Button", "fields": {
            "onClick": [ { "target": 1, "component": "Button", "operation": "Explode" } ] } } ] }
    ]})");
    EXPECT_FALSE(loaded);
}

}  // namespace
}  // namespace engine::testing
