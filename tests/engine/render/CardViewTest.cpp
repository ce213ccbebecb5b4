// The directions far figures are pictured from: every viewer finds one close by, each picture
// has its own index, and card axes are square to one another and turned as the viewer sees them.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/render/CardView.h"

namespace engine {
namespace {

// Directions spread over the whole sphere.
std::vector<Vector3> Directions() {
    // Equal steps in height cover equal areas of a sphere, so no region is sampled more thinly
    // than another. The half step keeps y within 0.99975 of the middle, short of the poles
    // themselves.
    std::vector<Vector3> directions;
    for (int i = 0; i < 4000; ++i) {
        const float y = 1.0f - 2.0f * (static_cast<float>(i) + 0.5f) / 4000.0f;
        const float turn = static_cast<float>(i) * 2.39996323f;
        const float across = std::sqrt(1.0f - y * y);
        directions.push_back({across * std::cos(turn), y, across * std::sin(turn)});
    }
    return directions;
}

float DegreesBetween(Vector3 a, Vector3 b) {
    // Rounding can lift the dot product of two unit vectors just above 1, where acos gives NaN;
    // the clamp prevents that. Neither vector may be zero.
    return glm::degrees(
        std::acos(std::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0f, 1.0f)));
}

TEST(CardViewTest, EveryViewerFindsAPictureCloseByAndEveryPictureIsReached) {
    std::set<int> reached;
    float worst = 0.0f;
    for (const Vector3 direction : Directions()) {
        const CardView view = NearestCardView(direction);
        ASSERT_GE(view.index, 0);
        ASSERT_LT(view.index, kCardViewCount);
        reached.insert(view.index);
        worst = std::max(worst, DegreesBetween(direction, view.frame.toViewer));
    }
    // The set holds distinct indices already checked to be in range, so a full count means that
    // none is left out.
    EXPECT_EQ(reached.size(), static_cast<std::size_t>(kCardViewCount));
    EXPECT_LT(worst, 15.5f);
}

TEST(CardViewTest, OneIndexAlwaysMeansTheSamePicture) {
    std::vector<Vector3> pictured(kCardViewCount, Vector3(0.0f));
    for (const Vector3 direction : Directions()) {
        const CardView view = NearestCardView(direction);
        Vector3& first = pictured[static_cast<std::size_t>(view.index)];
        // Zero marks an index not met yet, which no real direction to a viewer can equal. The
        // first picture met becomes the one later ones are compared with.
        if (first == Vector3(0.0f)) {
            first = view.frame.toViewer;
        }
        EXPECT_LT(DegreesBetween(first, view.frame.toViewer), 1e-2f) << view.index;
    }
}

TEST(CardViewTest, CardAxesAreSquareAndTurnedAsTheViewerSeesThem) {
    for (const Vector3 direction : Directions()) {
        const CardFrame frame = NearestCardView(direction).frame;
        EXPECT_NEAR(glm::length(frame.right), 1.0f, 1e-4f);
        EXPECT_NEAR(glm::length(frame.up), 1.0f, 1e-4f);
        EXPECT_NEAR(glm::dot(frame.right, frame.up), 0.0f, 1e-4f);
        EXPECT_NEAR(glm::dot(frame.right, frame.toViewer), 0.0f, 1e-4f);
        // Fixes the handedness, which lengths and right angles cannot: a mirrored card would pass
        // the checks above. From the front, +Z cross +Y is -X, the value expected below.
        EXPECT_LT(glm::length(glm::cross(frame.toViewer, frame.up) - frame.right), 1e-4f);
    }
    // Seen from the front, the figure's right hand is on the viewer's left.
    const CardView front = NearestCardView({0.0f, 0.0f, 5.0f});
    EXPECT_LT(glm::length(front.frame.right - Vector3(-1.0f, 0.0f, 0.0f)), 1e-5f);
    EXPECT_LT(glm::length(front.frame.up - kUp), 1e-5f);
    EXPECT_FALSE(front.pole);
}

TEST(CardViewTest, FromStraightAboveTheCardsUpIsTheFiguresForward) {
    // From here the figure's up points at the viewer and cannot serve as the card's up, so forward
    // takes its place. The small x offset still snaps to the pole picture.
    const CardView above = NearestCardView({0.01f, 1.0f, 0.0f});
    EXPECT_TRUE(above.pole);
    EXPECT_LT(glm::length(above.frame.up - kForward), 1e-5f);
    const CardFrame facing = FacingFrame({0.1f, 1.0f, 0.05f}, kUp, kForward, above);
    // Not exact, because the card tilts a few degrees from the picture to face this viewer.
    EXPECT_GT(glm::dot(facing.up, kForward), 0.99f);
    EXPECT_LT(glm::length(facing.toViewer - glm::normalize(Vector3(0.1f, 1.0f, 0.05f))), 1e-5f);
}

TEST(CardViewTest, AFacingCardLooksExactlyAtTheViewerWithThePicturesUp) {
    const Vector3 toViewer{3.0f, 1.0f, 4.0f};
    const CardView view = NearestCardView(toViewer);
    const CardFrame facing = FacingFrame(toViewer, kUp, kForward, view);
    EXPECT_LT(glm::length(facing.toViewer - glm::normalize(toViewer)), 1e-5f);
    EXPECT_NEAR(facing.right.y, 0.0f, 1e-5f) << "level, as the picture is";
    // The picture was taken from the nearest stored direction, not this one, so the two ups may
    // differ by up to about 18 degrees.
    EXPECT_GT(glm::dot(facing.up, view.frame.up), 0.95f);
    EXPECT_EQ(NearestCardView(Vector3(0.0f)).index, NearestCardView(kForward).index)
        << "no direction counts as seen from the front";
}

}  // namespace
}  // namespace engine
