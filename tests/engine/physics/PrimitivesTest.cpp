// The exact measures behind trigger overlaps and ray casts: distances checked against a dense
// sampling of the shapes, and ray hits against hand-worked answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "engine/physics/detail/Primitives.h"

namespace engine::physics_detail {
namespace {

// Checks the geometry functions without any engine or physics world. Random segments are measured
// both by the exact functions and by brute-force sampling, and the two must agree to within the
// sample spacing. Gap tests and ray casts run from tables instead, with shapes made by the small
// builder functions and placed by Pose. The sample counts matter twice: they set how finely the
// reference is sampled and how much error the comparison allows.
constexpr int kSegmentSamples = 200;
constexpr int kBoxSamples = 2000;

// Tries every pair of 201 points on each segment, both ends included, and keeps the smallest
// squared distance.
btScalar SampledSegmentSegment(const btVector3& p0, const btVector3& p1, const btVector3& q0,
                               const btVector3& q1) {
    constexpr int kSamples = kSegmentSamples;
    btScalar best = BT_LARGE_FLOAT;
    for (int i = 0; i <= kSamples; ++i) {
        // The cast keeps this from being an integer division, which would give 0 for every sample
        // but the last.
        const btVector3 p = p0.lerp(p1, btScalar(i) / kSamples);
        for (int j = 0; j <= kSamples; ++j) {
            best = std::min(best, (p - q0.lerp(q1, btScalar(j) / kSamples)).length2());
        }
    }
    return best;
}

btScalar SampledSegmentBox(const btVector3& p0, const btVector3& p1, const btVector3& half) {
    constexpr int kSamples = kBoxSamples;
    btScalar best = BT_LARGE_FLOAT;
    for (int i = 0; i <= kSamples; ++i) {
        const btVector3 p = p0.lerp(p1, btScalar(i) / kSamples);
        btScalar sum = 0.0f;
        for (int axis = 0; axis < 3; ++axis) {
            const btScalar out = std::max(std::abs(p[axis]) - half[axis], btScalar(0));
            sum += out * out;
        }
        best = std::min(best, sum);
    }
    return best;
}

btVector3 RandomPoint(std::mt19937& random, float spread) {
    std::uniform_real_distribution<float> coordinate(-spread, spread);
    // Braces fix the evaluation order from left to right, so x, y and z take the random numbers in
    // that order.
    return {coordinate(random), coordinate(random), coordinate(random)};
}

// The sampled distance can only be larger than the exact one, by at most the spacing of the
// samples.
void ExpectMatchesSampling(btScalar exact2, btScalar sampled2, btScalar spacing) {
    // The roots are taken first because the spacing is a length and would not bound a difference
    // of squares.
    const btScalar exact = std::sqrt(exact2);
    const btScalar sampled = std::sqrt(sampled2);
    EXPECT_LE(exact, sampled + 1e-5f);
    // Moving from the true nearest points to the closest samples shifts each by at most half a
    // step, so the allowance of a full step per segment is ample. Segments of length 4 and 2 allow
    // 6 / 200 = 0.03.
    EXPECT_GE(exact, sampled - spacing);
}

// The fixed seed repeats the same 60 cases on each run. Six of them have a first segment of zero
// length, which has no direction to project onto.
TEST(PrimitivesTest, SegmentDistancesMatchADenseSampling) {
    std::mt19937 random(11);
    for (int i = 0; i < 60; ++i) {
        SCOPED_TRACE(i);
        const btVector3 p0 = RandomPoint(random, 2.0f);
        const btVector3 p1 = i % 10 == 0 ? p0 : RandomPoint(random, 2.0f);  // some are points
        const btVector3 q0 = RandomPoint(random, 2.0f);
        const btVector3 q1 = RandomPoint(random, 2.0f);
        // The x and z extents cycle with periods 4 and 3, which gives twelve different boxes.
        const btVector3 half(0.2f + 0.1f * (i % 4), 0.5f, 0.3f + 0.2f * (i % 3));
        ExpectMatchesSampling(SegmentSegmentDistance2(p0, p1, q0, q1),
                              SampledSegmentSegment(p0, p1, q0, q1),
                              ((p1 - p0).length() + (q1 - q0).length()) / kSegmentSamples);
        // Starts outside the valid range, so the range checks below fail if the function leaves it
        // unwritten.
        btScalar nearest = -1.0f;
        const btScalar exact = SegmentBoxDistance2(p0, p1, half, &nearest);
        ExpectMatchesSampling(exact, SampledSegmentBox(p0, p1, half),
                              (p1 - p0).length() / kBoxSamples);
        ASSERT_GE(nearest, 0.0f);
        ASSERT_LE(nearest, 1.0f);
        // Passing the same point as both ends turns the function into a point-to-box distance,
        // which has to equal the distance of the whole segment.
        EXPECT_NEAR(
            std::sqrt(SegmentBoxDistance2(p0.lerp(p1, nearest), p0.lerp(p1, nearest), half)),
            std::sqrt(exact), 1e-4f)
            << "the nearest point along the segment is where the distance is reached";
    }
}

// The angle is in radians. With the defaults the pose is a plain translation.
btTransform Pose(btVector3 position, btVector3 axis = btVector3(0, 1, 0), btScalar angle = 0) {
    return btTransform(btQuaternion(axis, angle), position);
}

Primitive Box(btVector3 half) {
    Primitive shape;
    shape.kind = Primitive::Kind::Box;
    shape.halfExtents = half;
    return shape;
}

Primitive Sphere(btScalar radius) {
    Primitive shape;
    shape.kind = Primitive::Kind::Sphere;
    shape.radius = radius;
    return shape;
}

// Has no dimensions, since the gap test is expected to turn hulls down whatever their size.
Primitive Hull() {
    Primitive shape;
    shape.kind = Primitive::Kind::Hull;
    return shape;
}

Primitive Capsule(btScalar radius, btScalar halfSegment, int axis = 1) {
    Primitive shape;
    shape.kind = Primitive::Kind::Capsule;
    shape.radius = radius;
    shape.halfSegment = halfSegment;
    shape.axis = axis;
    return shape;
}

struct GapCase {
    const char* name;
    Primitive a;
    btTransform poseA;
    Primitive b;
    btTransform poseB;
    bool within;  // of a gap of 0.01
};

TEST(PrimitivesTest, WithinGapTable) {
    const btScalar quarter = SIMD_PI / 4;
    const GapCase cases[] = {
        {"spheres just touching", Sphere(0.5f), Pose({0, 0, 0}), Sphere(0.5f), Pose({1, 0, 0}),
         true},
        {"spheres inside the gap", Sphere(0.5f), Pose({0, 0, 0}), Sphere(0.5f),
         Pose({1.009f, 0, 0}), true},
        {"spheres beyond the gap", Sphere(0.5f), Pose({0, 0, 0}), Sphere(0.5f), Pose({1.02f, 0, 0}),
         false},
        {"capsule standing on a floor", Capsule(0.3f, 0.6f), Pose({3, 0.9f, 2}),
         Box({40, 0.5f, 40}), Pose({0, -0.5f, 0}), true},
        {"capsule hovering over a floor", Capsule(0.3f, 0.6f), Pose({3, 0.95f, 2}),
         Box({40, 0.5f, 40}), Pose({0, -0.5f, 0}), false},
        {"capsule lying across a box edge", Capsule(0.1f, 1.0f, 0), Pose({0, 1.1f, 1.0f}),
         Box({1, 1, 1}), Pose({0, 0, 0}), true},
        {"parallel capsules side by side", Capsule(0.3f, 0.6f), Pose({0, 0, 0}),
         Capsule(0.3f, 0.6f), Pose({0.6f, 0.5f, 0}), true},
        {"crossed capsules apart", Capsule(0.1f, 1.0f, 0), Pose({0, 0, 0}), Capsule(0.1f, 1.0f, 2),
         Pose({0, 0.25f, 0}), false},
        {"sphere near a box corner", Sphere(0.5f), Pose({1.28f, 1.28f, 1.28f}), Box({1, 1, 1}),
         Pose({0, 0, 0}), true},
        {"sphere off a box corner", Sphere(0.5f), Pose({1.3f, 1.3f, 1.3f}), Box({1, 1, 1}),
         Pose({0, 0, 0}), false},
        {"boxes face to face", Box({1, 1, 1}), Pose({0, 0, 0}), Box({1, 1, 1}), Pose({2, 0, 0}),
         true},
        {"turned box reaching in with an edge", Box({1, 1, 1}), Pose({0, 0, 0}), Box({1, 1, 1}),
         Pose({2.4f, 0, 0}, {0, 1, 0}, quarter), true},
        {"turned box apart", Box({1, 1, 1}), Pose({0, 0, 0}), Box({1, 1, 1}),
         Pose({2.45f, 0, 0}, {0, 1, 0}, quarter), false},
        {"hulls are left to Bullet", Hull(), Pose({0, 0, 0}), Sphere(0.5f), Pose({0, 0, 0}), false},
    };
    for (const GapCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WithinGap(c.a, c.poseA, c.b, c.poseB, 0.01f), c.within);
        // The shapes can be of different kinds, so the answer must not depend on which one comes
        // first.
        EXPECT_EQ(WithinGap(c.b, c.poseB, c.a, c.poseA, 0.01f), c.within) << "either order";
    }
}

// Distance and normal are compared only when a hit is expected. Every direction in the table has
// unit length.
struct RayCase {
    const char* name;
    Primitive shape;
    btTransform pose;
    btVector3 origin;
    btVector3 direction;
    btScalar maxDistance;
    bool hits;
    btScalar distance;
    btVector3 normal;
};

// A ray that starts inside a shape misses it. The tilted box shows its face 1 / cos(30 degrees) =
// 1.155 before its centre, at 3.845. The off-centre sphere is passed 0.6 from its middle, so the
// ray enters sqrt(1 - 0.36) = 0.8 before it, at 4.2. The capsules reach 1.5 along their axis, caps
// included, hence 3.5 from a start 5 away.
TEST(PrimitivesTest, RayHitTable) {
    const btVector3 none(0, 0, 0);
    const RayCase cases[] = {
        {"box face",
         Box({1, 1, 1}),
         Pose({0, 0, 5}),
         {0, 0, 0},
         {0, 0, 1},
         100,
         true,
         4,
         {0, 0, -1}},
        {"tilted box",
         Box({1, 1, 1}),
         Pose({0, 0, 5}, {1, 0, 0}, SIMD_PI / 6),
         {0, 0, 0},
         {0, 0, 1},
         100,
         true,
         5 - 1 / std::cos(SIMD_PI / 6),
         {0, 0.5f, -0.8660f}},
        {"box out of reach",
         Box({1, 1, 1}),
         Pose({0, 0, 5}),
         {0, 0, 0},
         {0, 0, 1},
         3.9f,
         false,
         0,
         none},
        {"box beside the ray",
         Box({1, 1, 1}),
         Pose({0, 1.01f, 5}),
         {0, 0, 0},
         {0, 0, 1},
         100,
         false,
         0,
         none},
        {"from inside a box",
         Box({1, 1, 1}),
         Pose({0, 0, 0}),
         {0, 0.5f, 0},
         {0, 0, 1},
         100,
         false,
         0,
         none},
        {"box behind", Box({1, 1, 1}), Pose({0, 0, -5}), {0, 0, 0}, {0, 0, 1}, 100, false, 0, none},
        {"sphere", Sphere(1), Pose({5, 0, 0}), {0, 0, 0}, {1, 0, 0}, 100, true, 4, {-1, 0, 0}},
        {"sphere grazed off centre",
         Sphere(1),
         Pose({5, 0.6f, 0}),
         {0, 0, 0},
         {1, 0, 0},
         100,
         true,
         4.2f,
         {-0.8f, -0.6f, 0}},
        {"from inside a sphere",
         Sphere(1),
         Pose({0, 0, 0}),
         {0.5f, 0, 0},
         {1, 0, 0},
         100,
         false,
         0,
         none},
        {"capsule side",
         Capsule(0.5f, 1),
         Pose({-5, 0, 0}),
         {0, 0, 0},
         {-1, 0, 0},
         100,
         true,
         4.5f,
         {1, 0, 0}},
        {"capsule cap",
         Capsule(0.5f, 1),
         Pose({-5, 0, 0}),
         {-5, 5, 0},
         {0, -1, 0},
         100,
         true,
         3.5f,
         {0, 1, 0}},
        {"capsule along its axis from below",
         Capsule(0.5f, 1, 2),
         Pose({0, 0, 5}),
         {0, 0, 0},
         {0, 0, 1},
         100,
         true,
         3.5f,
         {0, 0, -1}},
        {"from inside a capsule",
         Capsule(0.5f, 1),
         Pose({0, 0, 0}),
         {0, 0.9f, 0},
         {1, 0, 0},
         100,
         false,
         0,
         none},
    };
    for (const RayCase& c : cases) {
        SCOPED_TRACE(c.name);
        RayHitOnShape hit;
        // A wrong answer ends the test here, so the checks below never read a result that was not
        // filled in.
        ASSERT_EQ(RayHitsPrimitive(c.shape, c.pose, c.origin, c.direction, c.maxDistance, hit),
                  c.hits);
        if (c.hits) {
            EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
            // Looser than the distance check, because the tilted box's normal is written to only
            // four decimals.
            EXPECT_NEAR((hit.normal - c.normal).length(), 0.0f, 1e-3f);
        }
    }
}

}  // namespace
}  // namespace engine::physics_detail
