/*
 * Checks the polygon that remains of a rect when it is filled by part, first as plain geometry and
 * then through an Image on a canvas. FillOutline is given a rect around the origin, so the
 * expected points can be read off by symmetry. A table holds the whole and partial amounts, and a
 * separate test covers a radial fill that stops between corners. The last test follows the same
 * fill into the draw list, where the points are in screen pixels.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Image.h"
#include "engine/ui/ImageFill.h"
#include "engine/ui/UiTestWorld.h"

namespace engine::testing {
namespace {

// A 200 x 100 rect centred on the origin.
const UiRect kRect{-100, -50, 200, 100};

// An empty outline means that nothing is shown. In fill, the number after the method is the side
// to start from: 0 is left or bottom and 1 is right or top for the straight fills, while the
// radial cases use 0 for the bottom, 2 for the top and 3 for the left.
struct FillCase {
    const char* name;
    FillSettings fill;
    std::vector<Vector2> outline;
};

const std::vector<FillCase>& FillCases() {
    // The order of the points counts. Straight fills start at the bottom-left and go clockwise.
    // Radial fills start with the centre, then the starting point on the edge, the corners passed
    // and the end point, in the direction of the sweep. A full turn therefore has seven points,
    // with the top middle in it twice.
    static const std::vector<FillCase> cases = {
        {"horizontal 0", {FillMethod::Horizontal, 0, 0.0f}, {}},
        {"horizontal 0.25 from the left",
         {FillMethod::Horizontal, 0, 0.25f},
         {{-100, -50}, {-100, 50}, {-50, 50}, {-50, -50}}},
        {"horizontal 0.5 from the right",
         {FillMethod::Horizontal, 1, 0.5f},
         {{0, -50}, {0, 50}, {100, 50}, {100, -50}}},
        {"horizontal 1",
         {FillMethod::Horizontal, 0, 1.0f},
         {{-100, -50}, {-100, 50}, {100, 50}, {100, -50}}},
        {"vertical 0", {FillMethod::Vertical, 0, 0.0f}, {}},
        {"vertical 0.25 from the bottom",
         {FillMethod::Vertical, 0, 0.25f},
         {{-100, -50}, {-100, -25}, {100, -25}, {100, -50}}},
        {"vertical 0.5 from the top",
         {FillMethod::Vertical, 1, 0.5f},
         {{-100, 0}, {-100, 50}, {100, 50}, {100, 0}}},
        {"vertical 1",
         {FillMethod::Vertical, 0, 1.0f},
         {{-100, -50}, {-100, 50}, {100, 50}, {100, -50}}},
        {"radial 0", {FillMethod::Radial360, 2, 0.0f}, {}},
        {"radial 0.25 from the top, clockwise",
         {FillMethod::Radial360, 2, 0.25f},
         {{0, 0}, {0, 50}, {100, 50}, {100, 0}}},
        {"radial 0.5 from the top, clockwise",
         {FillMethod::Radial360, 2, 0.5f},
         {{0, 0}, {0, 50}, {100, 50}, {100, -50}, {0, -50}}},
        {"radial 1 from the top, clockwise",
         {FillMethod::Radial360, 2, 1.0f},
         {{0, 0}, {0, 50}, {100, 50}, {100, -50}, {-100, -50}, {-100, 50}, {0, 50}}},
        {"radial 0.25 from the bottom, anticlockwise",
         {FillMethod::Radial360, 0, 0.25f, false},
         {{0, 0}, {0, -50}, {100, -50}, {100, 0}}},
        {"radial 0.5 from the left, clockwise",
         {FillMethod::Radial360, 3, 0.5f},
         {{0, 0}, {-100, 0}, {-100, 50}, {100, 50}, {100, 0}}},
        {"amounts beyond 1 fill it whole",
         {FillMethod::Horizontal, 0, 7.0f},
         {{-100, -50}, {-100, 50}, {100, 50}, {100, -50}}},
        {"not-a-number shows nothing", {FillMethod::Radial360, 0, NAN}, {}},
    };
    return cases;
}

TEST(ImageFill, OutlinesAtZeroAQuarterAHalfAndWhole) {
    for (const FillCase& each : FillCases()) {
        const std::vector<Vector2> outline = FillOutline(kRect, each.fill);
        // An assertion, not an expectation: with different sizes the loop below could read past
        // the end of the expected points. It also ends the test at the first case that fails this
        // way.
        ASSERT_EQ(outline.size(), each.outline.size()) << each.name;
        for (std::size_t i = 0; i < outline.size(); ++i) {
            EXPECT_NEAR(outline[i].x, each.outline[i].x, 1e-3f) << each.name << " point " << i;
            EXPECT_NEAR(outline[i].y, each.outline[i].y, 1e-3f) << each.name << " point " << i;
        }
    }
}

TEST(ImageFill, RadialFillThatEndsBetweenCornersEndsOnTheEdge) {
    // 0.375 from the top clockwise: past the top-right corner and the right edge's middle,
    // ending at 135 degrees clockwise, on the bottom edge of this wide rect.
    const std::vector<Vector2> outline = FillOutline(kRect, {FillMethod::Radial360, 2, 0.375f});
    // The centre, the top middle, the top-right and bottom-right corners and the end point.
    ASSERT_EQ(outline.size(), 5u);
    EXPECT_NEAR(outline[2].x, 100.0f, 1e-3f);
    EXPECT_NEAR(outline[3].y, -50.0f, 1e-3f) << "the bottom-right corner";
    // At 135 degrees the ray goes right as far as it goes down, so it meets the edge at y -50 when
    // x is 50. The amount is a share of the angle, not of the edge's length.
    EXPECT_NEAR(outline[4].x, 50.0f, 1e-3f);
    EXPECT_NEAR(outline[4].y, -50.0f, 1e-3f);
}

TEST(ImageFill, AFilledImageDrawsItsOutlineInScreenPixels) {
    UiTestWorld world;
    world.StartEmpty();
    world.screen().SetSize(1080, 1920);
    Canvas& canvas = world.AddCanvas();
    RectTransform& bar = world.AddElement("Bar", canvas, {.sizeDelta = {200, 100}});
    Image& image = bar.gameObject().AddComponent<Image>();
    image.imageType = ImageType::Filled;
    image.fillMethod = FillMethod::Horizontal;
    image.SetFillAmount(0.25f);

    const UiDrawList& list = world.ui().BuildDrawList();
    ASSERT_EQ(list.vertices().size(), 4u);
    // Two triangles for the four-point outline.
    EXPECT_EQ(list.indices().size(), 6u);
    float maxX = -1e9f;
    for (const UiVertex& vertex : list.vertices()) {
        maxX = std::max(maxX, vertex.position.x);
        // Nothing may lie left of the bar, whose edge is at 540 - 100 = 440.
        EXPECT_GE(vertex.position.x, 440.0f - 1e-3f);
    }
    EXPECT_NEAR(maxX, 490.0f, 1e-3f) << "a quarter of 200 pixels from the left edge at 440";

    image.SetFillAmount(0.0f);
    // An amount of 0 adds no geometry at all, so no batch is left behind.
    EXPECT_TRUE(world.ui().BuildDrawList().empty());
}

}  // namespace
}  // namespace engine::testing
