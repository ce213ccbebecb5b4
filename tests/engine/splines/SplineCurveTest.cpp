// The curve on its own: it passes through its points, measures its length, and projects points
// with known answers, at the ends and around a sharp bend.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>

#include "engine/splines/SplineCurve.h"

namespace engine {
namespace {

// For results that should be exact apart from rounding; checks on bent curves pass a wider
// tolerance.
constexpr float kTolerance = 1e-3f;

// Compares axis by axis, so a failure names the coordinate that is off.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = kTolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(SplineCurveTest, AStraightLineIsItsOwnCurve) {
    // The gaps are deliberately uneven, 4 and 6 units. At must therefore measure real distance and
    // not give each segment an equal share: 7 lies halfway along the second segment and must give
    // z = 7.
    const std::array<Vector3, 3> points{Vector3(0, 0, 0), Vector3(0, 0, 4), Vector3(0, 0, 10)};
    const SplineCurve curve(points, false);
    EXPECT_NEAR(curve.length(), 10.0f, kTolerance);
    for (float distance : {0.0f, 2.5f, 4.0f, 7.0f, 10.0f}) {
        const SplineCurve::Point point = curve.At(distance);
        ExpectNear(point.position, {0, 0, distance});
        ExpectNear(point.forward, {0, 0, 1});
    }
    // An open curve clamps: a distance before the start gives the first point, one past the end
    // gives the last.
    ExpectNear(curve.At(-3.0f).position, {0, 0, 0});
    ExpectNear(curve.At(99.0f).position, {0, 0, 10});
}

TEST(SplineCurveTest, PassesThroughEveryPoint) {
    const std::array<Vector3, 4> points{Vector3(0, 0, 0), Vector3(3, 0, 5), Vector3(-2, 1, 9),
                                        Vector3(0, 0, 14)};
    const SplineCurve curve(points, false);
    for (const Vector3& point : points) {
        // Project returns a distance along the curve, which At turns back into a position. If the
        // curve missed a point, the nearest position on it would differ from that point.
        const float distance = curve.Project(point);
        ExpectNear(curve.At(distance).position, point, 2e-2f);
    }
}

TEST(SplineCurveTest, ProjectionsWithKnownAnswers) {
    // Along +Z for 10 units, then a right angle and 10 units along +X.
    const std::array<Vector3, 5> points{Vector3(0, 0, 0), Vector3(0, 0, 5), Vector3(0, 0, 10),
                                        Vector3(5, 0, 10), Vector3(10, 0, 10)};
    const SplineCurve curve(points, false);
    struct Case {
        const char* name;
        Vector3 query;
        Vector3 nearest;
        float tolerance;
    };
    // The wider 0.05 is for queries beside a leg, as a smooth curve through these points need not
    // follow the straight legs exactly. Queries beyond the ends must land on the end points
    // themselves, so they keep the tight tolerance.
    for (const Case c : {Case{"beside the first leg", {3, 0, 2}, {0, 0, 2}, 0.05f},
                         Case{"above the track", {0, 7, 4}, {0, 0, 4}, 0.05f},
                         Case{"before the start", {0, 0, -6}, {0, 0, 0}, kTolerance},
                         Case{"past the end", {15, 0, 10}, {10, 0, 10}, kTolerance},
                         Case{"beside the second leg", {7, 0, 13}, {7, 0, 10}, 0.05f}}) {
        const SplineCurve::Point point = curve.At(curve.Project(c.query));
        ExpectNear(point.position, c.nearest, c.tolerance);
    }
    // Far outside the corner the nearest curve point is on the rounded bend, between both legs.
    const SplineCurve::Point corner = curve.At(curve.Project({-20, 0, 30}));
    EXPECT_LT(corner.position.x, 1.0f);
    EXPECT_GT(corner.position.z, 9.0f);
    // Halfway through the turn both components would be about 0.71; the low limit of 0.2 accepts
    // any spot well inside the bend.
    EXPECT_GT(corner.forward.x, 0.2f) << "turning from +Z to +X there";
    EXPECT_GT(corner.forward.z, 0.2f);
}

TEST(SplineCurveTest, AClosedCircleWrapsAround) {
    std::array<Vector3, 8> points;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / 8.0f;
        // Points sit 45 degrees apart on a circle of radius 5, starting at (5, 0, 0). The start is
        // not repeated at the end, so the closed flag has to supply the segment from the eighth
        // point back to the first.
        points[i] = Vector3(5.0f * std::cos(angle), 0.0f, 5.0f * std::sin(angle));
    }
    const SplineCurve curve(points, true);
    // Eight points hold the curve within a percent of the circle they sit on.
    EXPECT_NEAR(curve.length(), 2.0f * std::numbers::pi_v<float> * 5.0f, 0.3f);
    // The full length leads back to the start, and a negative distance counts back from there
    // instead of clamping as on an open curve.
    ExpectNear(curve.At(curve.length()).position, points[0], 1e-2f);
    ExpectNear(curve.At(-0.5f).position, curve.At(curve.length() - 0.5f).position, 1e-3f);
}

TEST(SplineCurveTest, DegenerateInputs) {
    EXPECT_EQ(SplineCurve({}, false).length(), 0.0f);
    // Equal points count as a single one, so there is no length to travel: any distance gives that
    // point and any projection gives distance 0.
    const std::array<Vector3, 3> same{Vector3(1, 2, 3), Vector3(1, 2, 3), Vector3(1, 2, 3)};
    const SplineCurve dot(same, true);
    EXPECT_EQ(dot.length(), 0.0f);
    EXPECT_FALSE(dot.closed()) << "one point cannot close";
    ExpectNear(dot.At(5.0f).position, {1, 2, 3});
    EXPECT_EQ(dot.Project({9, 9, 9}), 0.0f);
}

}  // namespace
}  // namespace engine
