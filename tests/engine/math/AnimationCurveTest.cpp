// Keyed curves: Hermite segments between keys, flat ends, the empty and one-key curves, the line
// and constant shorthands, steps from infinite tangents and keys given out of order.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <vector>

#include "engine/math/AnimationCurve.h"

namespace engine::testing {
namespace {

constexpr float kTolerance = 1e-5f;
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// The four numbers of a key are its time, value, arriving tangent and leaving tangent, in that
// order.
struct EvaluateCase {
    const char* name;
    std::vector<Keyframe> keys;
    float time;
    float expected;
};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// EvaluateCase. Without it a failure would print the raw bytes of the case.
void PrintTo(const EvaluateCase& c, std::ostream* out) {
    *out << c.name << " at " << c.time;
}

class AnimationCurveEvaluateTest : public ::testing::TestWithParam<EvaluateCase> {};

TEST_P(AnimationCurveEvaluateTest, GivesTheExpectedValue) {
    const EvaluateCase& c = GetParam();
    EXPECT_NEAR(AnimationCurve(c.keys).Evaluate(c.time), c.expected, kTolerance);
}

// Flat tangents from 0 to 1 over one second make the smoothstep 3s^2 - 2s^3.
const std::vector<Keyframe> kEaseInOut{{0, 0, 0, 0}, {1, 1, 0, 0}};
// Leaving 0 rising at slope 2 and arriving back at 0 falling at slope 2 over two seconds: the
// Hermite basis gives 0.125 * 2 * 2 + (-0.125) * 2 * (-2) = 1 half way.
const std::vector<Keyframe> kHump{{0, 0, 0, 2}, {2, 0, -2, 0}};
// Both segments are straight lines: the first climbs at slope 1, the second at (5 - 1) / (3 - 1) =
// 2, and the tangents equal those slopes. Half way through the second, at time 2, the value is 1 +
// 2 * 1 = 3.
const std::vector<Keyframe> kThreeKeys{{0, 0, 1, 1}, {1, 1, 1, 2}, {3, 5, 2, 2}};

// A quarter into the ease gives 3 * 0.0625 - 2 * 0.015625 = 0.15625, and the same keys given
// backwards must give the same. An infinite tangent on either side of a segment holds the earlier
// key's value, 2 and not 6, up to the next key. Where two keys share time 1, the one listed later
// supplies the value at that time, so the curve jumps from 1 to 5.
INSTANTIATE_TEST_SUITE_P(
    Table, AnimationCurveEvaluateTest,
    ::testing::Values(
        EvaluateCase{"no keys", {}, 0.3f, 0.0f},
        EvaluateCase{"one key before it", {{2, 7, 1, 1}}, -5.0f, 7.0f},
        EvaluateCase{"one key after it", {{2, 7, 1, 1}}, 9.0f, 7.0f},
        EvaluateCase{"ease at its start", kEaseInOut, 0.0f, 0.0f},
        EvaluateCase{"ease a quarter in", kEaseInOut, 0.25f, 0.15625f},
        EvaluateCase{"ease half way", kEaseInOut, 0.5f, 0.5f},
        EvaluateCase{"ease at its end", kEaseInOut, 1.0f, 1.0f},
        EvaluateCase{"held before the first key", kEaseInOut, -3.0f, 0.0f},
        EvaluateCase{"held after the last key", kEaseInOut, 4.0f, 1.0f},
        EvaluateCase{"tangents scale with the span", kHump, 1.0f, 1.0f},
        EvaluateCase{"second segment, tangents matching the chord", kThreeKeys, 2.0f, 3.0f},
        EvaluateCase{"on an inner key", kThreeKeys, 1.0f, 1.0f},
        EvaluateCase{"keys out of order are sorted", {{1, 1, 0, 0}, {0, 0, 0, 0}}, 0.25f, 0.15625f},
        EvaluateCase{"infinite leaving tangent holds the value",
                     {{0, 2, 0, kInfinity}, {1, 6, 0, 0}},
                     0.75f,
                     2.0f},
        EvaluateCase{"infinite arriving tangent holds the value",
                     {{0, 2, 0, 0}, {1, 6, kInfinity, 0}},
                     0.75f,
                     2.0f},
        EvaluateCase{"equal times jump to the later key",
                     {{0, 0, 0, 0}, {1, 1, 0, 0}, {1, 5, 0, 0}, {2, 5, 0, 0}},
                     1.0f,
                     5.0f}));

TEST(AnimationCurveTest, LinearIsAStraightLineHeldAtItsEnds) {
    const AnimationCurve line = AnimationCurve::Linear(1.0f, 10.0f, 3.0f, 20.0f);
    ASSERT_EQ(line.length(), 2);
    // The slope is (20 - 10) / (3 - 1) = 5, so half a second after the first key the line stands
    // at 10 + 0.5 * 5 = 12.5.
    EXPECT_NEAR(line.Evaluate(1.5f), 12.5f, kTolerance);
    EXPECT_NEAR(line.Evaluate(2.0f), 15.0f, kTolerance);
    EXPECT_NEAR(line.Evaluate(2.9f), 19.5f, kTolerance);
    EXPECT_FLOAT_EQ(line.Evaluate(0.0f), 10.0f);
    EXPECT_FLOAT_EQ(line.Evaluate(8.0f), 20.0f);
}

// Both keys sit at time 2, so the usual slope would be 3 / 0. The tangents have to come out as
// zero instead, which leaves a step from 1 to 4.
TEST(AnimationCurveTest, LinearOverNoTimeHasFlatTangents) {
    const AnimationCurve line = AnimationCurve::Linear(2.0f, 1.0f, 2.0f, 4.0f);
    for (const Keyframe& key : line.keys()) {
        EXPECT_EQ(key.inTangent, 0.0f);
        EXPECT_EQ(key.outTangent, 0.0f);
    }
    EXPECT_FLOAT_EQ(line.Evaluate(1.0f), 1.0f);
    EXPECT_FLOAT_EQ(line.Evaluate(3.0f), 4.0f);
}

TEST(AnimationCurveTest, ConstantIsTheSameEverywhere) {
    const AnimationCurve flat = AnimationCurve::Constant(0.0f, 2.0f, 3.5f);
    // The first and last times lie outside the keyed range of 0 to 2, so holding at the ends is
    // covered as well.
    for (const float time : {-1.0f, 0.0f, 0.7f, 1.3f, 2.0f, 5.0f}) {
        EXPECT_FLOAT_EQ(flat.Evaluate(time), 3.5f) << "at " << time;
    }
}

// NaN compares false with every time, so it belongs to no segment; the curve must still answer
// with a number, here the first key's value of 0.
TEST(AnimationCurveTest, NotANumberTimeGivesTheFirstKey) {
    const AnimationCurve curve(kThreeKeys);
    EXPECT_FLOAT_EQ(curve.Evaluate(std::nanf("")), 0.0f);
}

TEST(AnimationCurveTest, KeepsKeysSortedByTime) {
    // The latest key comes first, so keeping the given order would fail on the first comparison.
    const AnimationCurve curve({{3, 5, 0, 0}, {0, 0, 0, 0}, {1, 1, 0, 0}});
    ASSERT_EQ(curve.length(), 3);
    EXPECT_EQ(curve.keys()[0].time, 0.0f);
    EXPECT_EQ(curve.keys()[1].time, 1.0f);
    EXPECT_EQ(curve.keys()[2].time, 3.0f);
}

}  // namespace
}  // namespace engine::testing
