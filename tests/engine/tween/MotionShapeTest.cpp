// The pure shapes behind punches, shakes and jumps: where they start and end, how far they go,
// and that a shake is a function of its seed.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/tween/JumpHeight.h"
#include "engine/tween/PunchOffset.h"
#include "engine/tween/ShakeOffset.h"

namespace engine {
namespace {

// Samples the punch, shake and jump functions directly, without a tween engine, and checks what a
// tween relies on: zero offset at both ends, a bound on each axis, direction, and repeatability
// from a seed. Punch cases come from a parameter table, while shake cases start from one base
// shape varied by seed, randomness and fade. Progress turns a sample index into a fraction of the
// way, and WithinStrength judges each sampled offset.
constexpr int kSamples = 2000;

float Progress(int i) {
    return static_cast<float>(i) / static_cast<float>(kSamples);
}

// Compares axis by axis and by magnitude, so a negative strength bounds its axis as well. The
// slack absorbs float rounding at the crests.
bool WithinStrength(Vector3 offset, Vector3 strength) {
    constexpr float kSlack = 1e-5f;
    return std::abs(offset.x) <= std::abs(strength.x) + kSlack &&
           std::abs(offset.y) <= std::abs(strength.y) + kSlack &&
           std::abs(offset.z) <= std::abs(strength.z) + kSlack;
}

struct PunchCase {
    const char* name;
    Vector3 strength;
    float oscillations;
    float elasticity;
};

void PrintTo(const PunchCase& c, std::ostream* out) {
    *out << c.name;
}

class TweenPunchShapeTest : public ::testing::TestWithParam<PunchCase> {};

TEST_P(TweenPunchShapeTest, StartsAndEndsAtRestAndStaysWithinItsStrength) {
    const PunchCase& c = GetParam();
    EXPECT_EQ(PunchOffset(c.strength, c.oscillations, c.elasticity, 0.0f), Vector3(0.0f));
    EXPECT_EQ(PunchOffset(c.strength, c.oscillations, c.elasticity, 1.0f), Vector3(0.0f));
    float furthest = 0.0f;
    float deepestBack = 0.0f;
    // The bound is inclusive: 2001 samples, with progress 0 and 1 among them.
    for (int i = 0; i <= kSamples; ++i) {
        const Vector3 offset = PunchOffset(c.strength, c.oscillations, c.elasticity, Progress(i));
        ASSERT_TRUE(WithinStrength(offset, c.strength)) << "at " << Progress(i);
        // Projects the offset on the strength's direction, so forward swings are positive and
        // swings past the start negative. Normalizing needs a non-zero strength, which every row
        // of the table has.
        const float along = glm::dot(offset, glm::normalize(c.strength));
        furthest = std::max(furthest, along);
        deepestBack = std::min(deepestBack, along);
    }
    EXPECT_GT(furthest, 0.3f * glm::length(c.strength));
    // Elasticity is how far back past the start it swings, relative to the forward swings.
    if (c.elasticity == 0.0f) {
        // deepestBack starts at 0 and only goes down, so exact equality means that no sample went
        // behind the start.
        EXPECT_EQ(deepestBack, 0.0f);
    } else {
        // For HalfElasticity the strength is sqrt(5) = 2.236 long, so the swing back must go
        // beyond -0.1 * 0.5 * 2.236 = -0.112.
        EXPECT_LT(deepestBack, -0.1f * c.elasticity * glm::length(c.strength));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, TweenPunchShapeTest,
    ::testing::Values(PunchCase{"ScaleUiPunch", Vector3(0.2f), 2.4f, 1.0f},
                      PunchCase{"SidewaysNoElasticity", Vector3(1.0f, 0.0f, 0.0f), 3.0f, 0.0f},
                      PunchCase{"HalfElasticity", Vector3(0.0f, 2.0f, 1.0f), 5.0f, 0.5f},
                      PunchCase{"SingleSwing", Vector3(1.0f), 0.5f, 0.0f}));

TEST(TweenPunchShape, FirstMovesTowardsItsStrength) {
    const Vector3 strength{0.0f, -3.0f, 0.0f};
    // The strength points down, so moving towards it means a negative y this early.
    EXPECT_LT(PunchOffset(strength, 4.0f, 1.0f, 0.01f).y, 0.0f);
}

ShakeShape Shape(std::uint32_t seed, float randomness = 90.0f, bool fadeOut = true) {
    return ShakeShape{Vector3(1.0f, 2.0f, 0.5f), 10, randomness, fadeOut, seed};
}

TEST(TweenShakeShape, StartsAndEndsAtRestAndStaysWithinItsStrength) {
    for (std::uint32_t seed : {0u, 1u, 77u, 123456789u}) {
        const ShakeShape shape = Shape(seed);
        EXPECT_EQ(ShakeOffset(shape, 0.0f), Vector3(0.0f));
        EXPECT_EQ(ShakeOffset(shape, 1.0f), Vector3(0.0f));
        for (int i = 0; i <= kSamples; ++i) {
            ASSERT_TRUE(WithinStrength(ShakeOffset(shape, Progress(i)), shape.strength))
                << "seed " << seed << " at " << Progress(i);
        }
    }
}

TEST(TweenShakeShape, IsAFunctionOfItsSeed) {
    EXPECT_EQ(ShakeOffset(Shape(5), 0.37f), ShakeOffset(Shape(5), 0.37f));
    EXPECT_NE(ShakeOffset(Shape(5), 0.37f), ShakeOffset(Shape(6), 0.37f));
}

TEST(TweenShakeShape, WithoutRandomnessItGoesBackAndForthOnOneLine) {
    const ShakeShape shape{Vector3(1.0f), 8, 0.0f, false, 42u};
    // With 8 in the shape the swing points lie at ninths of the way; these are two neighbours.
    const Vector3 first = ShakeOffset(shape, 1.0f / 9.0f);
    const Vector3 second = ShakeOffset(shape, 2.0f / 9.0f);
    // A cross product near zero puts both offsets on one line, and the negative dot product below
    // puts them on opposite sides of the start.
    EXPECT_NEAR(glm::length(glm::cross(first, second)), 0.0f, 1e-5f);
    EXPECT_LT(glm::dot(first, second), 0.0f);
    EXPECT_NEAR(glm::length(first), glm::length(second), 1e-5f);
}

TEST(TweenShakeShape, FadingOutShrinksTheLaterOffsets) {
    const ShakeShape fading = Shape(9, 90.0f, true);
    const ShakeShape steady = Shape(9, 90.0f, false);
    const float firstPoint = 1.0f / 11.0f;
    const float lastPoint = 10.0f / 11.0f;
    EXPECT_NEAR(glm::length(ShakeOffset(fading, firstPoint)),
                glm::length(ShakeOffset(steady, firstPoint)), 1e-5f);
    // With 10 in the shape the points lie at elevenths. The fade leaves the first at full size and
    // the tenth at a tenth of the steady one.
    EXPECT_NEAR(glm::length(ShakeOffset(fading, lastPoint)),
                glm::length(ShakeOffset(steady, lastPoint)) / 10.0f, 1e-5f);
}

TEST(TweenJumpShape, HopsPeakAtThePowerAndTouchDownBetween) {
    EXPECT_EQ(JumpHeight(2.0f, 3, 0.0f), 0.0f);
    EXPECT_EQ(JumpHeight(2.0f, 3, 1.0f), 0.0f);
    for (int hop = 0; hop < 3; ++hop) {
        // Each hop takes a third of the way: hop 1 starts at 1/3 and peaks at 1.5/3 = 0.5.
        EXPECT_NEAR(JumpHeight(2.0f, 3, (static_cast<float>(hop) + 0.5f) / 3.0f), 2.0f, 1e-5f);
        EXPECT_NEAR(JumpHeight(2.0f, 3, static_cast<float>(hop) / 3.0f), 0.0f, 1e-5f);
    }
    EXPECT_NEAR(JumpHeight(1.0f, 0, 0.5f), 1.0f, 1e-6f);  // no hops count as one
}

}  // namespace
}  // namespace engine
