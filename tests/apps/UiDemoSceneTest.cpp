// The UI demo scene with the game's own types and content, headless on a 540 x 960 screen: its
// HUD lays out inside the screen, and scripted taps reach its buttons and slider.
#include <gtest/gtest.h>

#include <string>

#include "GameSetup.h"
#include "engine/input/Input.h"
#include "engine/input/InputStage.h"
#include "engine/input/Screen.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shine.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/vcam/CameraBrain.h"
#include "engine/vcam/VirtualCamera.h"
#include "support/TestEngine.h"

namespace {

using engine::Vector2;

// Each test gets its own engine with UiDemo loaded and one frame already run. The fields are built
// in the order they are declared: ui_ takes screen_ and engine_.time(), so it has to come after
// both. They go in reverse order, so stage_ lets go of its subscription before the engine it was
// made from is destroyed.
class UiDemoSceneTest : public ::testing::Test {
protected:
    // The screen size and the input are set before the scene loads, so its first frame already
    // runs at 540 x 960 with input attached.
    UiDemoSceneTest() {
        screen_.SetSize(540, 960);
        ui_.AttachInput(input_);
        engine_.Load("UiDemo");
        engine_.Step();
    }

    engine::GameObject& Object(std::string_view name) {
        engine::GameObject* object = engine_.scene().Find(name);
        EXPECT_NE(object, nullptr) << name;
        return *object;
    }
    // Where an object's rect is on the screen, in pixels from the bottom left, as laid out now.
    engine::UiRect BoundsOf(std::string_view name) {
        // Layout is brought up to date first, so the bounds match any change made since the last
        // frame.
        ui_.LayoutIfStale();
        return Object(name).GetComponent<engine::RectTransform>()->ScreenBounds();
    }
    Vector2 CentreOf(std::string_view name) { return BoundsOf(name).center(); }
    // The handle is kept in stage_ because the script has to outlast this call. A second call
    // replaces the first handle, so a test can script one tap, step, and then script the next.
    void Script(engine::InputScript script) {
        stage_ = engine::SubscribeInputStage(engine_.scenes(), input_, engine_.time(),
                                             std::move(script));
    }
    // The frame the next Step will run. With the count at N it gives N + 1, so a tap placed on it
    // falls in the first frame stepped afterwards.
    std::int64_t NextFrame() { return engine_.time().frameCount() + 1; }

    engine::Screen screen_;
    engine::Input input_;
    engine::testing::TestEngine engine_{DELVE_CONTENT_DIR, RegisterGameTypes};
    engine::UiSystem ui_{screen_, engine_.time()};
    engine::Subscription stage_;
};

TEST_F(UiDemoSceneTest, TheHudFitsOnAPortraitScreenAndDraws) {
    const engine::UiRect screen{0.0f, 0.0f, 540.0f, 960.0f};
    for (const char* name : {"Money Panel", "Level Badge", "Boost Timer", "Hint", "Shop Panel",
                             "Buy Button", "Dig Button", "Speed Slider"}) {
        const engine::UiRect bounds = BoundsOf(name);
        // Intersect cuts the rect to the screen, so the result equals the rect only when nothing
        // sticks out. A panel at x = 500 and 60 wide would come back 40 wide and fail.
        EXPECT_EQ(screen.Intersect(bounds), bounds) << name << " lies inside the screen";
        // A rect collapsed to nothing would pass the check above, so a least width is asked for as
        // well.
        EXPECT_GT(bounds.width, 20.0f) << name;
    }
    // y grows upwards from the bottom edge, so 860 is 100 pixels below the top of a 960 screen.
    EXPECT_GT(CentreOf("Money Panel").y, 860.0f) << "the counter sits at the top";
    EXPECT_LT(CentreOf("Dig Button").y, 120.0f) << "the buttons sit at the bottom";
    EXPECT_EQ(Object("Money").GetComponent<engine::Text>()->text, "12,480");

    const engine::UiDrawList& list = ui_.BuildDrawList();
    EXPECT_GT(list.indices().size(), 300u);
    EXPECT_GT(ui_.atlas().glyphCount(), 10u) << "the labels put their letters in the atlas";
}

TEST_F(UiDemoSceneTest, TheHintIsFadedByItsGroupAndLetsTapsThrough) {
    const auto* group = Object("Hint").GetComponent<engine::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_LT(group->alpha, 1.0f);
    EXPECT_EQ(ui_.RaycastUi(CentreOf("Hint")), nullptr) << "the hint catches no taps";

    // The hint's bubble is drawn with its colour's alpha times the group's.
    const float bubbleAlpha =
        Object("Hint Bubble").GetComponent<engine::Graphic>()->color.a * group->alpha;
    const engine::UiDrawList& list = ui_.BuildDrawList();
    const Vector2 centre = CentreOf("Hint Bubble");
    bool found = false;
    for (const engine::UiVertex& vertex : list.vertices()) {
        // Any vertex near the bubble's centre will do. The alpha is the top byte of the packed
        // colour, so the expected value is scaled to 0..255, and the margin allows for rounding: a
        // faded alpha of 0.5 gives 127.5 and accepts 127 or 128.
        if (glm::distance(vertex.position, centre) < 280.0f &&
            std::abs(static_cast<float>(vertex.color >> 24) - bubbleAlpha * 255.0f) < 1.5f) {
            found = true;
        }
    }
    EXPECT_TRUE(found) << "a vertex of the bubble carries the faded alpha";
}

TEST_F(UiDemoSceneTest, BuyFillsTheSliderAndDigSweepsItsShine) {
    auto* slider = Object("Speed Slider").GetComponent<engine::Slider>();
    auto* shine = Object("Dig Button").GetComponent<engine::Shine>();
    auto* buy = Object("Buy Button").GetComponent<engine::Button>();
    ASSERT_NE(slider, nullptr);
    ASSERT_NE(shine, nullptr);
    ASSERT_NE(buy, nullptr);
    // The state before any tap is pinned down, so the changes seen later can be put down to the
    // taps.
    EXPECT_FLOAT_EQ(slider->value(), 0.55f);
    EXPECT_FALSE(shine->isSweeping());
    int buys = 0;
    // The lambda writes to buys by reference, so buys is declared first and outlives the
    // subscription. The handle has to stay in a named local, since it covers every tap in this
    // test.
    const engine::Subscription counting = buy->Clicked().Subscribe([&buys] { ++buys; });

    Script(engine::InputScript().Tap(NextFrame(), CentreOf("Buy Button")));
    // The tap is placed on the first of these three frames; the other two leave room for it to
    // finish.
    engine_.Step(3);
    EXPECT_EQ(buys, 1);
    EXPECT_FLOAT_EQ(slider->value(), 1.0f) << "the designer wired BUY 100 to fill the slider";

    Script(engine::InputScript().Tap(NextFrame(), CentreOf("Dig Button")));
    engine_.Step(3);
    EXPECT_TRUE(shine->isSweeping()) << "DIG plays its shine";

    // Pressing the slider near its left end sets it low; a tap on the panel below and between
    // the buttons clicks neither.
    const engine::UiRect track = BoundsOf("Speed Slider");
    // Both NextFrame() calls are made before any stepping, so they give the same frame. With the
    // count at N, the taps fall on N + 1 and N + 4, and the six steps below give each of them
    // three frames.
    Script(engine::InputScript()
               .Tap(NextFrame(), {track.x + track.width * 0.1f, track.center().y})
               .Tap(NextFrame() + 3, {270.0f, 40.0f}));
    engine_.Step(6);
    // The slider stood at 1.0 after BUY, so only the press can have brought it this low. The press
    // is a tenth of the way along the track, and the bound of 0.2 leaves some slack.
    EXPECT_LT(slider->value(), 0.2f);
    // The count runs from the start of the test, so 1 is the first BUY tap and nothing since.
    EXPECT_EQ(buys, 1);
}

TEST_F(UiDemoSceneTest, DigBlendsToTheCloseCameraAndBuyBlendsBack) {
    const auto* brain = Object("Main Camera").GetComponent<engine::CameraBrain>();
    ASSERT_NE(brain, nullptr);
    // A reference to the live transform, so each later read gives the camera's position after the
    // frames stepped so far.
    engine::Transform& eye = Object("Main Camera").transform();
    engine_.Step();
    EXPECT_EQ(&brain->ActiveVirtualCamera()->gameObject(), &Object("Wide Cam"));

    Script(engine::InputScript().Tap(NextFrame(), CentreOf("Dig Button")));
    engine_.Step(3);
    EXPECT_EQ(&brain->ActiveVirtualCamera()->gameObject(), &Object("Close Cam"));
    // Close Cam is already the active camera while the eye is still on its way, so being active
    // does not mean the blend is over.
    EXPECT_TRUE(brain->IsBlending());
    // With the three frames above this makes 78 since the tap was scripted, the same number the
    // way back gets in one go below. The blend has to be over by then for the eye to be within
    // 0.001 of the camera.
    engine_.Step(75);
    EXPECT_LT(glm::distance(eye.position(), Object("Close Cam").transform().position()), 1e-3f);

    Script(engine::InputScript().Tap(NextFrame(), CentreOf("Buy Button")));
    engine_.Step(78);
    EXPECT_LT(glm::distance(eye.position(), Object("Wide Cam").transform().position()), 1e-3f);
}

}  // namespace
