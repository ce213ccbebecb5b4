/*
 * Checks a button's events, its dimming and its listeners through scripted mouse gestures. The
 * fixture loads one scene and gives each event a letter, which code subscribers and the
 * designer-wired probe append to a shared journal, so a single string comparison checks both which
 * events came and their order. A listener on the same object counts clicks separately. The tests
 * without the fixture load small scenes of their own, to look at what happens during loading.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/ui/Image.h"
#include "ui/VelkButton.h"
#include "ui/VelkButtonListener.h"
#include "ui/VelkUiWorld.h"

namespace Velk::UI {
namespace {

using engine::InputScript;
using engine::Vector2;
using Testing::VelkUiWorld;

// What the designer wires the button's Clicked to; it writes into the test's journal.
class ButtonProbe : public engine::Component {
    DELVE_TYPE(ButtonProbe)
public:
    // Points at the fixture's string and is not owned. It is null from loading until the fixture
    // sets it, so Hit must tolerate null.
    std::string* journal = nullptr;
    void Hit() {
        if (journal != nullptr) {
            *journal += "w";
        }
    }
    static void Reflect(engine::TypeBuilder<ButtonProbe>& type) {
        // The scene's Clicked entry finds the method by this text, so the two must stay the same.
        type.Operation("Hit", &ButtonProbe::Hit);
    }
};

class CountingListener : public VelkButtonListener {
    DELVE_TYPE(CountingListener)
public:
    int clicks = 0;
    // Counts calls only; the subscription to the button comes from the base class, which is what
    // the listener tests exercise.
    void OnClick() override { ++clicks; }
};

// Handed to the world's constructor, so both types are known before a scene text names them.
void RegisterProbes(engine::TypeRegistry& types) {
    types.Register<ButtonProbe>();
    types.Register<CountingListener>();
}

// A 400 x 200 button in the middle of the 540 x 960 screen (pixels 170..370 x 430..530) with a
// half transparent face and a hidden badge, its Clicked wired to the probe.
constexpr const char* kButtonScene = R"({
  "objects": [
    { "name": "Canvas", "components": [ { "type": "RectTransform" }, { "type": "Canvas" } ],
      "children": [
        { "name": "Button", "components": [
            { "type": "RectTransform", "fields": { "sizeDelta": [400, 200] } },
            { "type": "Image", "fields": { "color": [1, 0.5, 0.25, 1] } },
            { "type": "VelkButton", "fields": { "Clicked": [
                { "target": 5, "component": "ButtonProbe", "operation": "Hit" } ] } },
            { "type": "CountingListener" } ],
          "children": [
            { "name": "Face", "components": [
                { "type": "RectTransform", "fields": { "sizeDelta": [-40, -40],
                    "anchorMin": [0, 0], "anchorMax": [1, 1] } },
                { "type": "Image", "fields": { "color": [0.25, 0.5, 0.75, 0.5] } } ] },
            { "name": "Badge", "active": false, "components": [
                { "type": "RectTransform" }, { "type": "Image" } ] }
          ] }
      ] },
    { "name": "Probe", "id": 5, "components": [ { "type": "ButtonProbe" } ] }
  ]
})";

// The centre of the button's pixel rectangle; the other point lies outside it on both axes, since
// 20 is below 170 and below 430.
constexpr Vector2 kOnButton{270.0f, 480.0f};
constexpr Vector2 kOffButton{20.0f, 20.0f};

class VelkButtonTest : public ::testing::Test {
protected:
    // The scene must be loaded before the components can be looked up, and the events are recorded
    // before the first frame runs, so no gesture goes unheard.
    VelkButtonTest() {
        world_.LoadText(kButtonScene);
        button_ = world_.Object("Button").GetComponent<VelkButton>();
        listener_ = world_.Object("Button").GetComponent<CountingListener>();
        world_.Object("Probe").GetComponent<ButtonProbe>()->journal = &journal_;
        Record(button_->PointerDown(), "D");
        Record(button_->PointerUp(), "U");
        Record(button_->MouseEnter(), "E");
        Record(button_->MouseExit(), "X");
        Record(button_->Clicked(), "C");
        world_.Step();
    }

    void Record(engine::Event<>& event, std::string mark) {
        // The mark is captured by value because the parameter is gone when the event fires. The
        // returned subscription is kept for the whole life of the fixture.
        subscriptions_.push_back(event.Subscribe([this, mark] { journal_ += mark; }));
    }

    // Moves onto the button, presses there and releases at `release`, then leaves.
    void PressAndRelease(Vector2 release) {
        const std::int64_t f = world_.NextFrame();
        world_.Script(InputScript()
                          .MoveMouse(f, kOnButton)
                          .PressMouse(f + 1, kOnButton)
                          .MoveMouse(f + 2, release)
                          .ReleaseMouse(f + 3, release)
                          .MoveMouse(f + 4, kOffButton));
        // Runs f to f + 5, one frame past the last scripted move, so the exit falls within the
        // call.
        world_.Step(6);
    }

    engine::Image& ImageOf(std::string_view name) {
        return *world_.Object(name).GetComponent<engine::Image>();
    }

    // Declared first, hence destroyed last: the subscriptions, which write to journal_ through
    // this, go before the journal and the world they are attached to.
    VelkUiWorld world_{RegisterProbes};
    VelkButton* button_ = nullptr;
    CountingListener* listener_ = nullptr;
    std::string journal_;
    std::vector<engine::Subscription> subscriptions_;
};

struct GestureCase {
    const char* name;
    bool clickOnDown;
    bool releaseOnButton;
    const char* journal;  // code subscribers' marks, "w" for the designer-wired callback
};

class VelkButtonGestures : public VelkButtonTest,
                           public ::testing::WithParamInterface<GestureCase> {};

TEST_P(VelkButtonGestures, RaiseTheirEventsInOrder) {
    const GestureCase& c = GetParam();
    if (c.clickOnDown) {
        // Has to come before the gesture, as it changes which part of the gesture raises the
        // click.
        button_->SetPointerDownAsClick();
    }
    PressAndRelease(c.releaseOnButton ? kOnButton : kOffButton);
    EXPECT_EQ(journal_, c.journal);
    // The listener must agree with the code subscribers: one click if the expected journal has a
    // C, as in EDUCwX, and none for EDXU.
    EXPECT_EQ(listener_->clicks, std::string(c.journal).find('C') != std::string::npos ? 1 : 0);
}

// In EDUCwX the pointer enters at f, presses at f + 1, releases at f + 3 with the click and its
// wired callback, and exits at f + 4. Released elsewhere, the pointer has already left at f + 2,
// so X comes before U and no click follows. With click on down, C and w come straight after D, and
// where the release happens no longer matters to the click.
INSTANTIATE_TEST_SUITE_P(VelkButton, VelkButtonGestures,
                         ::testing::Values(GestureCase{"CompletedClick", false, true, "EDUCwX"},
                                           GestureCase{"ReleasedElsewhere", false, false, "EDXU"},
                                           GestureCase{"ClickOnDown", true, true, "EDCwUX"},
                                           GestureCase{"ClickOnDownReleasedElsewhere", true, false,
                                                       "EDCwXU"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VelkButtonTest, ANonInteractiveButtonRaisesNothingAndIsDimmed) {
    button_->SetIsInteractive(false);
    PressAndRelease(kOnButton);
    EXPECT_EQ(journal_, "");
    EXPECT_EQ(listener_->clicks, 0);

    const engine::Color body = ImageOf("Button").color;
    // The scene sets no _disabledAlpha, so this is the button's default.
    EXPECT_FLOAT_EQ(body.a, 0.7f);
    EXPECT_FLOAT_EQ(body.r, 1.0f) << "only the alpha changes";
    EXPECT_FLOAT_EQ(body.g, 0.5f);
    EXPECT_FLOAT_EQ(body.b, 0.25f);
    // The face started at 0.5, so the dimming sets the alpha to 0.7 rather than multiplying by it,
    // which would give 0.35.
    EXPECT_FLOAT_EQ(ImageOf("Face").color.a, 0.7f);
    EXPECT_FLOAT_EQ(ImageOf("Badge").color.a, 1.0f) << "a hidden graphic is left alone";
}

TEST_F(VelkButtonTest, TurningInteractivityBackOnRestoresFullAlphaEverywhere) {
    button_->SetIsInteractive(false);
    button_->SetIsInteractive(true);
    EXPECT_FLOAT_EQ(ImageOf("Button").color.a, 1.0f);
    // The authored 0.5 is not remembered: turning interactivity on writes 1.
    EXPECT_FLOAT_EQ(ImageOf("Face").color.a, 1.0f) << "even where it was half transparent";
    PressAndRelease(kOnButton);
    EXPECT_EQ(listener_->clicks, 1);
}

TEST_F(VelkButtonTest, SettingTheSameInteractivityAgainChangesNoGraphic) {
    // A marker value. The button is already interactive, so a setter that applied its state again
    // would overwrite 0.3 with 1.
    ImageOf("Face").SetAlpha(0.3f);
    button_->SetIsInteractive(true);
    EXPECT_FLOAT_EQ(ImageOf("Face").color.a, 0.3f);
}

TEST_F(VelkButtonTest, AReactivatedListenerHearsEachClickOnce) {
    listener_->SetEnabled(false);
    PressAndRelease(kOnButton);
    EXPECT_EQ(listener_->clicks, 0) << "an inactive listener hears nothing";

    // Repeated switching would leave more than one subscription if disabling didn't remove the
    // earlier one, and the next click would then count more than once.
    listener_->SetEnabled(true);
    listener_->SetEnabled(false);
    listener_->SetEnabled(true);
    PressAndRelease(kOnButton);
    EXPECT_EQ(listener_->clicks, 1);

    // The same check by way of the whole object, which takes the button and the listener down
    // together. The total goes from 1 to 2, not 3.
    world_.Object("Button").SetActive(false);
    world_.Object("Button").SetActive(true);
    PressAndRelease(kOnButton);
    EXPECT_EQ(listener_->clicks, 2);
    EXPECT_EQ(listener_->Button(), button_);
}

TEST(VelkButtonContent, AButtonLoadedNonInteractiveShowsDimmedFromTheStart) {
    VelkUiWorld world;
    world.LoadText(R"({"objects": [
        { "name": "Canvas", "components": [ { "type": "RectTransform" }, { "type": "Canvas" } ],
          "children": [ { "name": "Button", "components": [
              { "type": "RectTransform" }, { "type": "Image" },
              { "type": "VelkButton", "fields": { "_isInteractive": false,
                                                  "_disabledAlpha": 0.4 } } ] } ] } ]})");
    // Read without stepping a frame, so the dimming must be done by the time LoadText returns.
    EXPECT_FLOAT_EQ(world.Object("Button").GetComponent<engine::Image>()->color.a, 0.4f);
    EXPECT_FALSE(world.Object("Button").GetComponent<VelkButton>()->IsInteractive());
}

TEST(VelkButtonContent, AListenerWithoutAButtonFailsWhenItBecomesActive) {
    // The probes are registered here too, because the scene names CountingListener; without the
    // type the load could not reach the check under test.
    VelkUiWorld world{RegisterProbes};
    engine::LogCapture log;
    world.LoadText(R"({"objects": [
        { "name": "Lonely", "components": [ { "type": "CountingListener" } ] } ]})");
    EXPECT_TRUE(log.ContainsError("CountingListener needs a VelkButton on its object 'Lonely'"))
        << log.Joined();
}

}  // namespace
}  // namespace Velk::UI
