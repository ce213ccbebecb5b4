// Counter-clockwise angles between plane directions, turning a transform's forward, and facing
// a target while staying upright.
#include <gtest/gtest.h>

#include <ostream>

#include "ObjectScene.h"
#include "utilities/MathSugar.h"

namespace Velk::Testing {
namespace {

using engine::Vector2;
using engine::Vector3;
using Utilities::MathSugar;

// Pins down three angle helpers against directions worked out by hand. Angle360 is table-driven
// over plane points, while AngleToVector and LookAtOnlyY act on transforms placed in a scene.
// Results are compared within this tolerance, since trigonometry in floats rarely lands on exact
// values. In the scene tests yaw 0 faces +Z, 90 faces +X and 180 faces -Z.
constexpr float kTolerance = 1e-3f;

// Compares each component on its own with an absolute margin, so a failure shows which axis is
// off.
void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, kTolerance);
    EXPECT_NEAR(actual.y, expected.y, kTolerance);
    EXPECT_NEAR(actual.z, expected.z, kTolerance);
}

struct PointAngleCase {
    const char* name;
    Vector2 p1;
    Vector2 p2;
    Vector2 origin;
    float expected;
};

void PrintTo(const PointAngleCase& c, std::ostream* out) {
    *out << c.name;
}

class Angle360Test : public ::testing::TestWithParam<PointAngleCase> {};

TEST_P(Angle360Test, TurnsCounterClockwiseFromTheFirstDirection) {
    const PointAngleCase& c = GetParam();
    const float angle = MathSugar::Angle360(c.p1, c.p2, c.origin);
    EXPECT_NEAR(angle, c.expected, kTolerance);
    // The tolerance above would accept -0.0005 where 0 is expected; these two bounds hold the
    // result to 0 inclusive up to 360 exclusive.
    EXPECT_GE(angle, 0.0f);
    EXPECT_LT(angle, 360.0f);
}

const Vector2 kNoOrigin{0.0f, 0.0f};

// Up lies at 90 degrees and right at 0, so going from up to right is -90, which wraps to 270. With
// origin {1, 1} the points {2, 1} and {1, 2} become the directions {1, 0} and {0, 1}, hence 90. A
// direction of almost no length counts as zero and gives 0, even where its exact angle would be
// 90.
INSTANTIATE_TEST_SUITE_P(
    Table, Angle360Test,
    ::testing::Values(
        PointAngleCase{"up to right", {0, 1}, {1, 0}, kNoOrigin, 270.0f},
        PointAngleCase{"up to left", {0, 1}, {-1, 0}, kNoOrigin, 90.0f},
        PointAngleCase{"equal directions", {0.6f, 0.8f}, {0.6f, 0.8f}, kNoOrigin, 0.0f},
        PointAngleCase{"same direction, other length", {2, 0}, {0.5f, 0}, kNoOrigin, 0.0f},
        PointAngleCase{"opposite directions", {1, 0}, {-1, 0}, kNoOrigin, 180.0f},
        PointAngleCase{"eighth turn counter-clockwise", {1, 0}, {1, 1}, kNoOrigin, 45.0f},
        PointAngleCase{"eighth turn clockwise", {1, 0}, {1, -1}, kNoOrigin, 315.0f},
        PointAngleCase{"lengths do not matter", {5, 0}, {0, 0.1f}, kNoOrigin, 90.0f},
        PointAngleCase{"around an origin", {2, 1}, {1, 2}, {1, 1}, 90.0f},
        PointAngleCase{"around an origin, clockwise", {1, 2}, {2, 1}, {1, 1}, 270.0f},
        PointAngleCase{
            "an origin this close to zero is ignored", {0, 1}, {1, 0}, {0.000001f, 0}, 270.0f},
        PointAngleCase{"a zero direction gives 0", {0, 0}, {1, 0}, kNoOrigin, 0.0f},
        PointAngleCase{"a direction shorter than the cut-off gives 0",
                       {0.000001f, 0},
                       {0, 1},
                       kNoOrigin,
                       0.0f},
        PointAngleCase{"a point on the origin gives 0", {3, 3}, {5, 1}, {3, 3}, 0.0f}));

// The table runs are registered as Table/Angle360Test, so this plain test can use the bare suite
// name beside them.
TEST(Angle360Test, OriginDefaultsToZero) {
    EXPECT_NEAR(MathSugar::Angle360({0, 1}, {-1, 0}), 90.0f, kTolerance);
}

TEST(MathSugarAngleTest, AngleToVectorTurnsTheTransformsForward) {
    ObjectScene objects;
    // Placed away from the world origin to show that position plays no part: the result is a
    // direction.
    engine::Transform& t = objects.Place("T", {4.0f, 5.0f, 6.0f});
    ExpectNear(MathSugar::AngleToVector({0.0f, 90.0f, 0.0f}, t), engine::kRight);
    t.SetEulerAngles({0.0f, 90.0f, 0.0f});  // now facing +X
    // The angles add to the way the transform already faces: 90 from its own yaw and 90 more make
    // 180, which is -Z. Zero angles return its forward unchanged.
    ExpectNear(MathSugar::AngleToVector({0.0f, 90.0f, 0.0f}, t), {0.0f, 0.0f, -1.0f});
    ExpectNear(MathSugar::AngleToVector({0.0f, 0.0f, 0.0f}, t), engine::kRight);
}

class LookAtOnlyYTest : public ::testing::Test {
protected:
    ObjectScene objects_;
    engine::Transform& origin_ = objects_.Place("Origin", {1.0f, 2.0f, 1.0f});
    // 48 units higher than the origin object; if height counted, forward would tilt up and up
    // would lean.
    engine::Transform& target_ = objects_.Place("Target", {4.0f, 50.0f, 1.0f});  // along +X, high
};

TEST_F(LookAtOnlyYTest, FacesTheTargetAcrossTheGround) {
    MathSugar::LookAtOnlyY(origin_, target_);
    ExpectNear(origin_.forward(), engine::kRight);
    ExpectNear(origin_.up(), engine::kUp);
}

TEST_F(LookAtOnlyYTest, AddsTheOffsetToTheYawAngle) {
    // The target lies at yaw 90, and the offset of 90 brings it to 180, facing -Z.
    MathSugar::LookAtOnlyY(origin_, target_, 90.0f);
    ExpectNear(origin_.forward(), {0.0f, 0.0f, -1.0f});
    ExpectNear(origin_.up(), engine::kUp);
}

TEST_F(LookAtOnlyYTest, FacesAPointAcrossTheGround) {
    // From {1, 2, 1} the difference is {0, -32, -6}; without its height only -Z remains.
    MathSugar::LookAtOnlyY(origin_, Vector3(1.0f, -30.0f, -5.0f));
    ExpectNear(origin_.forward(), {0.0f, 0.0f, -1.0f});
    ExpectNear(origin_.up(), engine::kUp);
}

TEST_F(LookAtOnlyYTest, UsesTheGivenAxisAsUp) {
    // Facing +X with +Z as up leaves the object lying on its side.
    MathSugar::LookAtOnlyY(origin_, Vector3(4.0f, 2.0f, 1.0f), engine::kForward);
    ExpectNear(origin_.forward(), engine::kRight);
    ExpectNear(origin_.up(), engine::kForward);
}

TEST_F(LookAtOnlyYTest, APointStraightAboveKeepsTheRotation) {
    // Starts from a turned pose, so a reset to no rotation would be noticed.
    origin_.SetEulerAngles({0.0f, 30.0f, 0.0f});
    const engine::Quaternion before = origin_.rotation();
    // The difference is {0, 7, 0}, and nothing is left of it once height is dropped, so there is
    // no direction to face. The comparison below is exact because the rotation must stay as it
    // was.
    MathSugar::LookAtOnlyY(origin_, Vector3(1.0f, 9.0f, 1.0f));
    EXPECT_EQ(origin_.rotation(), before);
}

}  // namespace
}  // namespace Velk::Testing
