// Rounding halves to even (also below zero and beyond the int range) and the tolerant
// comparisons with their strict bounds.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

#include "utilities/VelkMath.h"

namespace Velk::Testing {
namespace {

using engine::Vector3;
using Utilities::VelkMath;

constexpr float kInfinity = std::numeric_limits<float>::infinity();
// Results that do not fit an int are expected to stop at this end or at the smallest int.
constexpr int kLargest = std::numeric_limits<int>::max();
constexpr int kSmallest = std::numeric_limits<int>::min();

struct RoundCase {
    float value;
    int expected;
};

void PrintTo(const RoundCase& c, std::ostream* out) {
    *out << "Round(" << c.value << ")";
}

class VelkMathRoundTest : public ::testing::TestWithParam<RoundCase> {};

// Halves go to the even neighbour on both sides of zero: 1.5 and 2.5 both give 2, and -1.5 and
// -2.5 both give -2.
TEST_P(VelkMathRoundTest, RoundsHalvesToEven) {
    EXPECT_EQ(VelkMath::Round(GetParam().value), GetParam().expected);
}

// 0.49999997 catches rounding done by adding 0.5 and cutting off, because in floats that sum is
// exactly 1. The same method would turn 8388609 into 8388610, since no float holds 8388609.5. The
// infinities stop at the int ends like other values out of range, and NaN gives 0.
INSTANTIATE_TEST_SUITE_P(
    Table, VelkMathRoundTest,
    ::testing::Values(RoundCase{0.0f, 0}, RoundCase{0.5f, 0}, RoundCase{1.5f, 2},
                      RoundCase{2.5f, 2}, RoundCase{3.5f, 4}, RoundCase{2.4f, 2},
                      RoundCase{2.6f, 3}, RoundCase{0.49999997f, 0}, RoundCase{-0.5f, 0},
                      RoundCase{-1.5f, -2}, RoundCase{-2.5f, -2}, RoundCase{-2.6f, -3},
                      RoundCase{-0.4f, 0},
                      // Odd whole numbers above 2^23 have no fraction.
                      RoundCase{8388609.0f, 8388609},
                      // The largest float below 2^31, and -2^31 itself.
                      RoundCase{2147483520.0f, 2147483520}, RoundCase{-2147483648.0f, kSmallest},
                      RoundCase{1e10f, kLargest}, RoundCase{-1e10f, kSmallest},
                      RoundCase{kInfinity, kLargest}, RoundCase{-kInfinity, kSmallest},
                      RoundCase{std::numeric_limits<float>::quiet_NaN(), 0}));

struct AlmostCase {
    const char* name;
    // Holds the answer of the comparison, computed while the table is built. The test body sees
    // two bools and no operands, so the name has to tell which call failed.
    bool almost;
    bool expected;
};

void PrintTo(const AlmostCase& c, std::ostream* out) {
    *out << c.name;
}

class VelkMathAlmostTest : public ::testing::TestWithParam<AlmostCase> {};

TEST_P(VelkMathAlmostTest, ComparesWithinTheTolerance) {
    EXPECT_EQ(GetParam().almost, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, VelkMathAlmostTest,
    ::testing::Values(
        AlmostCase{"half the default tolerance apart", VelkMath::Almost(1.0f, 1.005f), true},
        AlmostCase{"half the default tolerance, other order", VelkMath::Almost(1.005f, 1.0f), true},
        AlmostCase{"twice the default tolerance apart", VelkMath::Almost(1.0f, 1.02f), false},
        AlmostCase{"twice the default tolerance, other order", VelkMath::Almost(1.02f, 1.0f),
                   false},
        AlmostCase{"exactly the tolerance apart", VelkMath::Almost(0.0f, 0.25f, 0.25f), false},
        AlmostCase{"within a wider tolerance", VelkMath::Almost(1.0f, 1.4f, 0.5f), true},
        AlmostCase{"zero, half the tolerance above", VelkMath::AlmostZero(0.005f), true},
        AlmostCase{"zero, half the tolerance below", VelkMath::AlmostZero(-0.005f), true},
        AlmostCase{"zero, twice the tolerance above", VelkMath::AlmostZero(0.02f), false},
        AlmostCase{"zero, twice the tolerance below", VelkMath::AlmostZero(-0.02f), false},
        AlmostCase{"zero, exactly the tolerance", VelkMath::AlmostZero(0.5f, 0.5f), false},
        AlmostCase{"vectors half the threshold apart",
                   VelkMath::Almost(Vector3(0.0f), Vector3(0.003f, 0.004f, 0.0f)), true},
        AlmostCase{"vectors twice the threshold apart",
                   VelkMath::Almost(Vector3(0.0f), Vector3(0.012f, 0.016f, 0.0f)), false},
        // Every component is within the threshold but the distance is not.
        AlmostCase{"vectors apart along the diagonal",
                   VelkMath::Almost(Vector3(1.0f), Vector3(1.008f)), false},
        AlmostCase{"vectors within a wider threshold",
                   VelkMath::Almost(Vector3(0.0f), Vector3(0.0f, 0.0f, 0.9f), 1.0f), true}));

// Each product is exact in floats, so equality needs no tolerance. The factors differ per axis and
// one is negative, which makes a mixed-up axis or a lost sign visible.
TEST(VelkMathTest, MultiplyIsComponentWise) {
    EXPECT_EQ(VelkMath::Multiply({1.0f, 2.0f, 3.0f}, {4.0f, -5.0f, 0.5f}),
              Vector3(4.0f, -10.0f, 1.5f));
}

}  // namespace
}  // namespace Velk::Testing
