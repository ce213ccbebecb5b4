// Clamps, limits, ranges and distances on numbers, vectors and transforms.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

#include "ObjectScene.h"
#include "core/GameError.h"
#include "utilities/MathSugar.h"

namespace Velk::Testing {
namespace {

using engine::Vector2;
using engine::Vector3;
using Utilities::MathSugar;

// Runs MathSugar's scalar helpers through one table and checks the vector and transform helpers in
// tests of their own. Each table row already carries the result of its call, because the call
// stands in the row's initialiser, so the parameterised test body merely compares two floats. The
// transform tests share a fixture that builds a fresh scene with two placed objects for each test,
// so a change made by one test does not reach the next.
struct NumberCase {
    const char* name;
    // Computed when the table is built, before a test body runs. A helper that throws here would
    // therefore disturb the set-up of the whole table instead of failing a single row.
    float actual;
    float expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// NumberCase. Without it a failing row would be reported as raw bytes instead of its name.
void PrintTo(const NumberCase& c, std::ostream* out) {
    *out << c.name;
}

class MathSugarNumberTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(MathSugarNumberTest, GivesTheExpectedNumber) {
    // Compares within a few units in the last place. The whole-number rows are cast to float to
    // fit the table, which is exact for values this small.
    EXPECT_FLOAT_EQ(GetParam().actual, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, MathSugarNumberTest,
    ::testing::Values(
        NumberCase{"clamp inside", MathSugar::Clamp(0.5f, 0.0f, 1.0f), 0.5f},
        NumberCase{"clamp below", MathSugar::Clamp(-2.0f, 0.0f, 1.0f), 0.0f},
        NumberCase{"clamp above", MathSugar::Clamp(3.0f, 0.0f, 1.0f), 1.0f},
        // Bounds are not reordered: below min gives min first.
        NumberCase{"clamp reversed bounds, below both", MathSugar::Clamp(-1.0f, 10.0f, 0.0f),
                   10.0f},
        NumberCase{"clamp reversed bounds, between", MathSugar::Clamp(5.0f, 10.0f, 0.0f), 10.0f},
        NumberCase{"clamp reversed bounds, above both", MathSugar::Clamp(15.0f, 10.0f, 0.0f), 0.0f},
        NumberCase{"clamp whole numbers", static_cast<float>(MathSugar::Clamp(7, 1, 5)), 5.0f},
        NumberCase{"clamp whole numbers below", static_cast<float>(MathSugar::Clamp(-7, 1, 5)),
                   1.0f},
        NumberCase{"clamp to a range vector", MathSugar::Clamp(9.0f, Vector2(2.0f, 4.0f)), 4.0f},
        NumberCase{"signed clamp above", MathSugar::SignedClamp(5.0f, 2.0f), 2.0f},
        NumberCase{"signed clamp below", MathSugar::SignedClamp(-5.0f, 2.0f), -2.0f},
        NumberCase{"signed clamp inside", MathSugar::SignedClamp(-1.0f, 2.0f), -1.0f},
        NumberCase{"limit max", MathSugar::LimitMax(5.0f, 3.0f), 3.0f},
        NumberCase{"limit max under it", MathSugar::LimitMax(2.0f, 3.0f), 2.0f},
        NumberCase{"limit max whole", static_cast<float>(MathSugar::LimitMax(5, 3)), 3.0f},
        NumberCase{"limit min", MathSugar::LimitMin(1.0f, 3.0f), 3.0f},
        NumberCase{"limit min over it", MathSugar::LimitMin(4.0f, 3.0f), 4.0f},
        NumberCase{"limit min whole", static_cast<float>(MathSugar::LimitMin(1, 3)), 3.0f},
        NumberCase{"abs", MathSugar::Abs(-2.5f), 2.5f},
        NumberCase{"abs whole", static_cast<float>(MathSugar::Abs(-4)), 4.0f},
        NumberCase{"max of x", MathSugar::Max(Vector2(3.0f, -1.0f)), 3.0f},
        NumberCase{"max of y", MathSugar::Max(Vector2(-3.0f, -1.0f)), -1.0f},
        NumberCase{"factor range", MathSugar::FactorRange(0.5f, 10.0f, 20.0f), 25.0f},
        NumberCase{"factor range, ends reversed", MathSugar::FactorRange(0.5f, 20.0f, 10.0f),
                   25.0f},
        NumberCase{"factor range of no width", MathSugar::FactorRange(3.0f, 4.0f, 4.0f), 4.0f},
        NumberCase{"factor range, negative factor", MathSugar::FactorRange(-1.0f, 0.0f, 4.0f),
                   0.0f},
        NumberCase{"distance", MathSugar::DistanceTo(Vector3(1, 2, 3), Vector3(4, 6, 3)), 5.0f}));

// The smallest int has no positive counterpart: with 32 bits, negating -2147483648 would need
// 2147483648, one more than the maximum. One above the smallest is the last value that can be
// negated.
TEST(MathSugarTest, AbsOfTheSmallestIntIsABrokenPrecondition) {
    EXPECT_THROW(MathSugar::Abs(std::numeric_limits<int>::min()), GameError);
    EXPECT_EQ(MathSugar::Abs(std::numeric_limits<int>::min() + 1), std::numeric_limits<int>::max());
}

TEST(MathSugarTest, BetweenIncludesBothEnds) {
    EXPECT_TRUE(MathSugar::Between(1.0f, 1.0f, 2.0f));
    EXPECT_TRUE(MathSugar::Between(2.0f, 1.0f, 2.0f));
    EXPECT_FALSE(MathSugar::Between(2.5f, 1.0f, 2.0f));
    EXPECT_FALSE(MathSugar::Between(0.5f, 1.0f, 2.0f));
    // A range whose ends coincide still contains that one value.
    EXPECT_TRUE(MathSugar::Between(3, 3, 3));
    EXPECT_FALSE(MathSugar::Between(4, 1, 3));
    EXPECT_FALSE(MathSugar::Between(2, 3, 1));  // no reordering
}

TEST(MathSugarTest, SignedClampLimitsEachComponentByItsOwnLimit) {
    // x is cut from 5 to 1, y from -5 to -2 with its sign kept, and z stays 0.5 because its limit
    // is 3.
    EXPECT_EQ(MathSugar::SignedClamp(Vector3(5.0f, -5.0f, 0.5f), Vector3(1.0f, 2.0f, 3.0f)),
              Vector3(1.0f, -2.0f, 0.5f));
}

TEST(MathSugarTest, SetYReplacesOnlyY) {
    EXPECT_EQ(MathSugar::SetY(Vector3(1.0f, 2.0f, 3.0f), -7.0f), Vector3(1.0f, -7.0f, 3.0f));
}

class MathSugarTransformTest : public ::testing::Test {
protected:
    // Must be declared before the two references, since members are initialised in order and both
    // are placed through it.
    ObjectScene objects_;
    engine::Transform& origin_ = objects_.Place("Origin", {0.0f, 0.0f, 0.0f});
    // Two units away across the ground, ten units up.
    engine::Transform& high_ = objects_.Place("High", {0.0f, 10.0f, 2.0f});
};

TEST_F(MathSugarTransformTest, DistanceToUsesWorldPositions) {
    engine::Transform& child = objects_.scene().CreateGameObject("Child", &high_).transform();
    // The parent is not turned, so the child stands at (3, 10, 2) in the world, 3 away from it.
    // Using local positions would compare (0, 10, 2) with (3, 0, 0) and give about 10.6.
    child.SetLocalPosition({3.0f, 0.0f, 0.0f});
    EXPECT_FLOAT_EQ(MathSugar::DistanceTo(high_, child), 3.0f);
    EXPECT_FLOAT_EQ(MathSugar::DistanceTo(origin_, high_), std::sqrt(104.0f));
}

TEST_F(MathSugarTransformTest, InRangeIsStrictlyBelowTheDistance) {
    // The distance is the root of 10 * 10 + 2 * 2 = 104, about 10.198, so the two limits lie
    // closely on either side of it.
    EXPECT_TRUE(MathSugar::InRange(origin_, high_, 10.3f));
    EXPECT_FALSE(MathSugar::InRange(origin_, high_, 10.1f));
    EXPECT_TRUE(MathSugar::InRange(origin_, Vector3(0.0f, 0.0f, 1.9f), 2.0f));
    // A distance equal to the limit is out of range.
    EXPECT_FALSE(MathSugar::InRange(origin_, Vector3(0.0f, 0.0f, 2.0f), 2.0f));
}

TEST_F(MathSugarTransformTest, InRangeIgnoreYMeasuresAcrossTheGround) {
    // With the height of 10 left out, a distance of exactly 2 along z remains, so the limit 2.0
    // already fails.
    EXPECT_TRUE(MathSugar::InRangeIgnoreY(origin_, high_, 2.1f));
    EXPECT_FALSE(MathSugar::InRangeIgnoreY(origin_, high_, 2.0f));
    // Across the ground this is the root of 2, about 1.414. The -50 in y would push it far out of
    // range if it counted.
    EXPECT_TRUE(MathSugar::InRangeIgnoreY(origin_, Vector3(1.0f, -50.0f, 1.0f), 1.5f));
    EXPECT_FALSE(MathSugar::InRangeIgnoreY(origin_, Vector3(1.0f, -50.0f, 1.0f), 1.4f));
}

}  // namespace
}  // namespace Velk::Testing
