/*
 * Checks how canvases scale to the screen and how anchors, pivots, offsets, reparenting, moves
 * from code and safe areas place elements. The placement tests each build a UiTestWorld, set the
 * screen size, add a canvas and elements, run Layout() and compare ScreenBounds() with rects
 * worked out by hand. Expected rects are in screen pixels with y growing upwards from the
 * bottom-left corner, while element descriptions are in canvas units, so the canvas scale links
 * the two.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/SafeArea.h"
#include "engine/ui/UiTestWorld.h"

namespace engine::testing {
namespace {

// Allows a hundredth of a pixel for float rounding. EXPECT carries on after a failure, so one bad
// rect reports all its wrong fields, and `what` names the table row.
void ExpectRectNear(const UiRect& actual, const UiRect& expected, const std::string& what) {
    constexpr float kTolerance = 0.01f;
    EXPECT_NEAR(actual.x, expected.x, kTolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, kTolerance) << what;
    EXPECT_NEAR(actual.width, expected.width, kTolerance) << what;
    EXPECT_NEAR(actual.height, expected.height, kTolerance) << what;
}

struct ScreenCase {
    int width;
    int height;
    // 0 follows the width, 1 the height, and values between blend in log space: (width / 1080)^(1
    // - match) * (height / 1920)^match.
    float match;
    float scale;  // pixels per canvas unit with the 1080x1920 reference
};

// Each scale is checked against the canvas in one test and used to work out element rects in
// another. Landscape by width is 1920 / 1080, by height 1080 / 1920.
const ScreenCase kScreens[] = {
    {540, 960, 0.0f, 0.5f},          // the default portrait screen
    {1080, 1920, 0.0f, 1.0f},        // the reference itself
    {1080, 2400, 0.0f, 1.0f},        // a taller phone, matching width
    {1080, 2400, 1.0f, 1.25f},       // the same, matching height
    {1080, 2400, 0.5f, 1.118034f},   // halfway, in log space: sqrt(1 * 1.25)
    {1920, 1080, 0.0f, 1.7777778f},  // landscape window matching width
    {1920, 1080, 1.0f, 0.5625f},     // landscape window matching height
};

struct ElementCase {
    const char* name;
    // Anchors and pivot are fractions, while anchoredPosition and sizeDelta are canvas units; the
    // lambdas below multiply the latter by the scale.
    ElementDesc desc;
    // The expected screen rect for a screen of (w, h) pixels at `scale`.
    std::function<UiRect(float w, float h, float scale)> expected;
};

// Built on the first call and returned by reference afterwards, so an index means the same case in
// each call. The anchor test relies on that to pair its elements with their expected rects.
const std::vector<ElementCase>& ElementCases() {
    static const std::vector<ElementCase> cases = {
        {"centred",
         {.sizeDelta = {100, 60}},
         [](float w, float h, float s) {
             // Half of the 100 x 60 units lies on each side of the centre. On 540x960 at scale 0.5
             // this is {245, 465, 50, 30}.
             return UiRect{w / 2 - 50 * s, h / 2 - 30 * s, 100 * s, 60 * s};
         }},
        {"centred with an offset",
         {.anchoredPosition = {40, -20}, .sizeDelta = {100, 60}},
         [](float w, float h, float s) {
             return UiRect{w / 2 - 10 * s, h / 2 - 50 * s, 100 * s, 60 * s};
         }},
        {"bottom-left corner",
         {.anchorMin = {0, 0},
          .anchorMax = {0, 0},
          .pivot = {0, 0},
          .anchoredPosition = {10, 20},
          .sizeDelta = {50, 40}},
         [](float, float, float s) {
             return UiRect{10 * s, 20 * s, 50 * s, 40 * s};
         }},
        {"top-right corner, pivot at its top-right",
         {.anchorMin = {1, 1},
          .anchorMax = {1, 1},
          .pivot = {1, 1},
          .anchoredPosition = {-5, -5},
          .sizeDelta = {50, 50}},
         [](float w, float h, float s) {
             return UiRect{w - 55 * s, h - 55 * s, 50 * s, 50 * s};
         }},
        {"stretched over the whole screen",
         {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {0, 0}},
         [](float w, float h, float) {
             return UiRect{0, 0, w, h};
         }},
        {"stretched with a 10-unit margin",
         {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {-20, -20}},
         [](float w, float h, float s) {
             // With split anchors sizeDelta is added to the anchored span, so -20 shrinks it, and
             // the centred pivot shares that out as 10 units per side.
             return UiRect{10 * s, 10 * s, w - 20 * s, h - 20 * s};
         }},
        {"a bar along the top, 100 units high",
         {.anchorMin = {0, 1}, .anchorMax = {1, 1}, .pivot = {0.5f, 1}, .sizeDelta = {0, 100}},
         [](float w, float h, float s) {
             // A pivot y of 1 on anchors at the top edge makes the bar hang down; 0.5 would leave
             // half of it above the screen.
             return UiRect{0, h - 100 * s, w, 100 * s};
         }},
        {"left half, pivot off-centre",
         {.anchorMin = {0, 0},
          .anchorMax = {0.5f, 1},
          .pivot = {0.25f, 0.75f},
          .sizeDelta = {0, 0}},
         [](float w, float h, float) {
             return UiRect{0, 0, w / 2, h};
         }},
    };
    return cases;
}

TEST(RectLayout, CanvasScaleFollowsTheScreenByWidthHeightOrABlend) {
    for (const ScreenCase& screen : kScreens) {
        UiTestWorld world;
        world.StartEmpty();
        world.screen().SetSize(screen.width, screen.height);
        Canvas& canvas = world.AddCanvas();
        canvas.matchWidthOrHeight = screen.match;
        world.ui().Layout();
        const std::string what = std::to_string(screen.width) + "x" +
                                 std::to_string(screen.height) + " match " +
                                 std::to_string(screen.match);
        EXPECT_NEAR(canvas.scaleFactor(), screen.scale, 1e-4f) << what;
        // The canvas rect is in canvas units and has to cover the screen once scaled. At 1080x2400
        // matching height that is 864 x 1920 units times 1.25.
        EXPECT_NEAR(canvas.rect().width * canvas.scaleFactor(), screen.width, 0.01f) << what;
        EXPECT_NEAR(canvas.rect().height * canvas.scaleFactor(), screen.height, 0.01f) << what;
    }
}

TEST(RectLayout, ConstantPixelSizeAndNonsenseSettingsGiveAUsableScale) {
    Canvas canvas;
    canvas.scaleMode = CanvasScaleMode::ConstantPixelSize;
    canvas.constantScaleFactor = 2.0f;
    EXPECT_FLOAT_EQ(canvas.ScaleFactorFor({800, 600}), 2.0f);
    canvas.constantScaleFactor = -3.0f;
    EXPECT_FLOAT_EQ(canvas.ScaleFactorFor({800, 600}), 1.0f);
    canvas.scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    // 540 / 1080 and 960 / 1920 are both 0.5, so the result shows the fallback reference whichever
    // usable match replaces NAN.
    canvas.referenceResolution = {0.0f, -5.0f};
    canvas.matchWidthOrHeight = NAN;
    EXPECT_NEAR(canvas.ScaleFactorFor({540, 960}), 0.5f, 1e-5f) << "falls back to 1080x1920";
}

TEST(RectLayout, AnchorsPivotsAndOffsetsPlaceElementsOnEveryScreen) {
    for (const ScreenCase& screen : kScreens) {
        UiTestWorld world;
        world.StartEmpty();
        world.screen().SetSize(screen.width, screen.height);
        Canvas& canvas = world.AddCanvas();
        canvas.matchWidthOrHeight = screen.match;
        std::vector<RectTransform*> elements;
        for (const ElementCase& element : ElementCases()) {
            elements.push_back(&world.AddElement(element.name, canvas, element.desc));
        }
        world.ui().Layout();
        const auto w = static_cast<float>(screen.width);
        const auto h = static_cast<float>(screen.height);
        for (std::size_t i = 0; i < elements.size(); ++i) {
            const ElementCase& element = ElementCases()[i];
            ExpectRectNear(elements[i]->ScreenBounds(), element.expected(w, h, screen.scale),
                           std::string(element.name) + " on " + std::to_string(screen.width) + "x" +
                               std::to_string(screen.height));
        }
    }
}

TEST(RectLayout, ChildrenLayOutInTheirParentsRect) {
    UiTestWorld world;
    world.StartEmpty();
    world.screen().SetSize(1080, 1920);
    Canvas& canvas = world.AddCanvas();
    RectTransform& panel = world.AddElement("Panel", canvas,
                                            {.anchorMin = {0, 0},
                                             .anchorMax = {0, 0},
                                             .pivot = {0, 0},
                                             .anchoredPosition = {100, 200},
                                             .sizeDelta = {400, 300}});
    // The panel spans x 100..500 and y 200..500. Anchors from half to full width give x 300..500,
    // and with the pivot at the child's bottom-left the negative sizeDelta trims 10 off the right
    // and 20 off the top.
    RectTransform& child = world.AddElement(
        "Child", panel,
        {.anchorMin = {0.5f, 0}, .anchorMax = {1, 1}, .pivot = {0, 0}, .sizeDelta = {-10, -20}});
    world.ui().Layout();
    ExpectRectNear(child.ScreenBounds(), {300, 200, 190, 280}, "right half of the panel");
    EXPECT_EQ(child.offsetMin(), (Vector2{0, 0}));
    EXPECT_EQ(child.offsetMax(), (Vector2{-10, -20}));
}

TEST(RectLayout, OffsetsSetTheEdgesAgainstTheAnchors) {
    UiTestWorld world;
    world.StartEmpty();
    world.screen().SetSize(1080, 1920);
    Canvas& canvas = world.AddCanvas();
    RectTransform& element =
        world.AddElement("Inset", canvas, {.anchorMin = {0, 0}, .anchorMax = {1, 1}});
    // The description leaves sizeDelta at its default of 100 x 100, so the two setters have to
    // replace it, and the second must not move the edges the first one set. That leaves 1080 - 20
    // - 40 = 1020 by 1920 - 30 - 50 = 1840.
    element.SetOffsetMin({20, 30});
    element.SetOffsetMax({-40, -50});
    world.ui().Layout();
    ExpectRectNear(element.ScreenBounds(), {20, 30, 1080 - 60, 1920 - 80}, "inset");
    EXPECT_EQ(element.offsetMin(), (Vector2{20, 30}));
    EXPECT_EQ(element.offsetMax(), (Vector2{-40, -50}));
}

TEST(RectLayout, CodeThatMovesTheTransformMovesTheElementAndAResizeKeepsItsAnchoredPlace) {
    UiTestWorld world;
    world.StartEmpty();
    world.screen().SetSize(1080, 1920);
    Canvas& canvas = world.AddCanvas();
    RectTransform& icon = world.AddElement("Icon", canvas, {.sizeDelta = {10, 10}});
    world.ui().Layout();
    // Screen-space canvases have world positions in screen pixels.
    EXPECT_NEAR(icon.transform().position().x, 540.0f, 1e-3f);
    // Layout() has to take up the written position and work anchoredPosition back from it, instead
    // of returning the icon to the centre. From the anchor at (540, 960) that is (100 - 540, 300 -
    // 960) = (-440, -660).
    icon.transform().SetPosition({100, 300, 0});
    world.ui().Layout();
    EXPECT_NEAR(icon.ScreenBounds().center().x, 100.0f, 1e-3f);
    EXPECT_NEAR(icon.ScreenBounds().center().y, 300.0f, 1e-3f);
    EXPECT_NEAR(icon.anchoredPosition().x, -440.0f, 1e-3f);
    EXPECT_NEAR(icon.anchoredPosition().y, -660.0f, 1e-3f);

    // The scale goes from 1 to 2, so the kept -440 units become -880 pixels from the new centre at
    // 1080, which puts the icon at x 200.
    world.screen().SetSize(2160, 3840);
    world.ui().Layout();
    EXPECT_NEAR(icon.anchoredPosition().x, -440.0f, 1e-3f) << "kept across the resize";
    EXPECT_NEAR(icon.ScreenBounds().center().x, 1080.0f - 880.0f, 1e-2f);
}

TEST(RectLayout, ReparentingKeepsTheElementWhereItWasOnScreen) {
    UiTestWorld world;
    world.StartEmpty();
    world.screen().SetSize(1080, 1920);
    Canvas& canvas = world.AddCanvas();
    RectTransform& panel = world.AddElement("Panel", canvas,
                                            {.anchorMin = {0, 0},
                                             .anchorMax = {0, 0},
                                             .pivot = {0, 0},
                                             .anchoredPosition = {100, 100},
                                             .sizeDelta = {300, 300}});
    RectTransform& icon = world.AddElement("Icon", canvas, {.anchoredPosition = {-200, 300}});
    world.ui().Layout();
    const UiRect before = icon.ScreenBounds();
    icon.transform().SetParent(&panel.transform());
    world.ui().Layout();
    ExpectRectNear(icon.ScreenBounds(), before, "same place under the new parent");
    // The icon's centre is at x 540 - 200 = 340. The panel spans 100..400, so its centre anchor is
    // at 250 and the anchored x changes from -200 to 90 to hold the same spot.
    EXPECT_NEAR(icon.anchoredPosition().x, 340.0f - 250.0f, 1e-3f)
        << "now measured from the panel's centre anchor";
}

TEST(RectLayout, AnObjectPlacedByCodeBeforeItsFirstLayoutStaysThere) {
    UiTestWorld world;
    world.StartEmpty();
    world.screen().SetSize(1080, 1920);
    Canvas& canvas = world.AddCanvas();
    world.ui().Layout();
    RectTransform& icon = world.AddElement("Icon", canvas, {.anchoredPosition = {500, 500}});
    // The icon has not been laid out yet. Its anchored position would put the centre at (1040,
    // 1460), so finding it at (10, 20) shows that the written position wins.
    icon.transform().SetPosition({10, 20, 0});
    world.ui().Layout();
    EXPECT_NEAR(icon.ScreenBounds().center().x, 10.0f, 1e-3f);
    EXPECT_NEAR(icon.ScreenBounds().center().y, 20.0f, 1e-3f);
}

TEST(RectLayout, ScaledAndRotatedElementsReportTheirTrueCorners) {
    UiTestWorld world;
    world.StartEmpty();
    world.screen().SetSize(1080, 1920);
    Canvas& canvas = world.AddCanvas();
    RectTransform& element = world.AddElement("Turned", canvas, {.sizeDelta = {200, 100}});
    element.transform().SetLocalScale({0.5f, 0.5f, 1});
    element.transform().SetLocalEulerAngles({0, 0, 90});
    world.ui().Layout();
    // Half scale makes 100 x 50, and the quarter turn swaps that to 50 x 100 about the centre
    // (540, 960).
    ExpectRectNear(element.ScreenBounds(), {540 - 25, 960 - 50, 50, 100}, "turned a quarter");
    // 40 above the centre is within the turned half height of 50 but outside the unturned 25. The
    // second point, 60 to the right, would be inside if scale and turn were both ignored.
    EXPECT_TRUE(element.ContainsScreenPoint({540, 1000}));
    EXPECT_FALSE(element.ContainsScreenPoint({600, 960}));
}

struct SafeAreaCase {
    const char* name;
    int width;
    int height;
    ScreenInsets insets;
};

const SafeAreaCase kSafeAreas[] = {
    {"desktop window, no insets", 540, 960, {}},
    {"portrait phone with a notch", 1080, 2340, {.top = 132, .bottom = 63}},
    {"tall phone, notch only", 1440, 3200, {.top = 144}},
    {"landscape with a notch on the left", 2340, 1080, {.left = 132, .right = 40}},
    {"square window with insets everywhere", 800, 800, {20, 30, 40, 50}},
};

TEST(RectLayout, SafeAreaFitsTheScreensSafeAreaWhateverTheParent) {
    for (const SafeAreaCase& each : kSafeAreas) {
        UiTestWorld world;
        world.StartEmpty();
        world.screen().SetSize(each.width, each.height);
        world.screen().SetSafeAreaInsets(each.insets.top, each.insets.bottom, each.insets.left,
                                         each.insets.right);
        Canvas& canvas = world.AddCanvas();
        // Starts as a centred 100 x 100 element, which SafeArea has to override. The bar is its
        // child, so it lands correctly only if it is laid out against the adjusted rect within the
        // same Layout() call.
        RectTransform& direct = world.AddElement("Safe", canvas);
        direct.gameObject().AddComponent<SafeArea>();
        RectTransform& topBar = world.AddElement(
            "TopBar", direct,
            {.anchorMin = {0, 1}, .anchorMax = {1, 1}, .pivot = {0.5f, 1}, .sizeDelta = {0, 100}});
        // A SafeArea under a shifted, smaller panel still covers the screen's safe area.
        RectTransform& panel = world.AddElement(
            "Panel", canvas, {.anchoredPosition = {33, -21}, .sizeDelta = {300, 200}});
        RectTransform& nested = world.AddElement("NestedSafe", panel);
        nested.gameObject().AddComponent<SafeArea>();
        world.ui().Layout();

        const ScreenRect safe = world.screen().safeArea();
        const UiRect expected{safe.x, safe.y, safe.width, safe.height};
        ExpectRectNear(direct.ScreenBounds(), expected, each.name);
        ExpectRectNear(nested.ScreenBounds(), expected, std::string(each.name) + ", nested");
        const float scale = canvas.scaleFactor();
        ExpectRectNear(topBar.ScreenBounds(),
                       {safe.x, safe.yMax() - 100 * scale, safe.width, 100 * scale},
                       std::string(each.name) + ", top bar below the notch");
    }
}

}  // namespace
}  // namespace engine::testing
