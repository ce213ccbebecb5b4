/*
 * Drives a slider with scripted pointer drags and direct calls, then checks its value, the change
 * notifications and the fill's width. The fixture builds the elements and records each announced
 * value in seen_, so a test can tell a silent change from an announced one. With the maximum at
 * 10, a screen x maps to the value (x - 70) / 400 * 10.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiTestWorld.h"

namespace engine::testing {
namespace {

// An 800 x 60 slider in the middle of the 540 x 960 screen: 400 pixels wide, x 70..470, with
// a fill area stretched over it holding the fill.
class SliderTest : public ::testing::Test {
protected:
    SliderTest() {
        world_.StartEmpty();
        Canvas& canvas = world_.AddCanvas();
        RectTransform& root = world_.AddElement("Slider", canvas, {.sizeDelta = {800, 60}});
        root.gameObject().AddComponent<Image>();
        slider_ = &root.gameObject().AddComponent<Slider>();
        RectTransform& area = world_.AddElement(
            "FillArea", root, {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {0, 0}});
        fill_ = &world_.AddElement("Fill", area,
                                   {.anchorMin = {0, 0}, .anchorMax = {0, 1}, .sizeDelta = {0, 0}});
        fill_->gameObject().AddComponent<Image>();
        slider_->fillRect = fill_;
        // Set before subscribing, so seen_ starts empty whatever this call announces.
        slider_->SetMaxValue(10.0f);
        changes_ = slider_->ValueChanged().Subscribe([this](float v) { seen_.push_back(v); });
    }

    UiTestWorld world_;
    Slider* slider_ = nullptr;
    RectTransform* fill_ = nullptr;
    std::vector<float> seen_;
    Subscription changes_;
};

TEST_F(SliderTest, DraggingSetsTheValueUnderThePointer) {
    world_.Script(InputScript().Drag(1, {170, 480}, {370, 480}, 5));
    // More frames than the drag's 5, so all of it is played. x 170 gives 100 / 400 * 10 = 2.5 and
    // x 370 gives 7.5.
    world_.Step(8);
    EXPECT_NEAR(slider_->value(), 7.5f, 1e-3f);
    ASSERT_FALSE(seen_.empty());
    EXPECT_NEAR(seen_.front(), 2.5f, 1e-3f) << "the press sets the value at once";
    EXPECT_NEAR(seen_.back(), 7.5f, 1e-3f);
    world_.ui().Layout();
    EXPECT_NEAR(fill_->anchorMax.x, 0.75f, 1e-4f);
    EXPECT_NEAR(fill_->ScreenBounds().width, 300.0f, 1e-2f);
}

TEST_F(SliderTest, DraggingPastTheEndsStopsAtTheRange) {
    slider_->wholeNumbers = true;
    // The press is at 230 / 400 * 10 = 5.75, and the drag ends 50 pixels past the right edge.
    world_.Script(InputScript().Drag(1, {300, 480}, {520, 480}, 4));
    world_.Step(7);
    EXPECT_EQ(slider_->value(), 10.0f);
    EXPECT_EQ(seen_.front(), 6.0f) << "5.75 rounds to a whole 6";
}

TEST_F(SliderTest, ValuesFromCodeAndContentStayInTheRange) {
    slider_->SetValue(-4.0f);
    EXPECT_EQ(slider_->value(), 0.0f);
    EXPECT_TRUE(seen_.empty()) << "0 is where it was";
    slider_->SetValue(4.0f);
    EXPECT_EQ(seen_, (std::vector<float>{4.0f}));
    slider_->SetMaxValue(2.0f);
    EXPECT_EQ(slider_->value(), 2.0f) << "a lower maximum pulls the value down";
    EXPECT_EQ(slider_->normalizedValue(), 1.0f);
    slider_->SetValueWithoutNotify(1.0f);
    // The 4 and the pull down to 2 were announced; the 1 was not.
    EXPECT_EQ(seen_.size(), 2u);
    // Minimum and maximum are now both 0, where a plain (value - min) / (max - min) would divide
    // zero by zero.
    slider_->SetMaxValue(0.0f);
    EXPECT_EQ(slider_->normalizedValue(), 0.0f) << "an empty range";
    slider_->SetValue(NAN);
    EXPECT_EQ(slider_->value(), 0.0f);
}

TEST_F(SliderTest, ANonInteractableSliderIgnoresThePointer) {
    slider_->interactable = false;
    world_.Script(InputScript().Drag(1, {170, 480}, {370, 480}, 5));
    world_.Step(8);
    EXPECT_EQ(slider_->value(), 0.0f);
}

}  // namespace
}  // namespace engine::testing
