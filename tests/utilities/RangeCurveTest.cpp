// A curve over a value range: the range's ends in either order, the curve's ends scaled by factor
// outside it, the curve's input scaled by factor inside it, and a range of zero width.
#include <gtest/gtest.h>

#include <ostream>

#include "utilities/RangeCurve.h"

namespace Velk::Testing {
namespace {

using engine::AnimationCurve;
using Utilities::RangeCurve;

// From 3 at input 0 up to 7 at input 1, and on to 11 at input 2 (to see inputs past 1).
RangeCurve MakeRangeCurve(engine::Vector2 range, float factor) {
    RangeCurve rangeCurve;
    rangeCurve.factor = factor;
    rangeCurve.curve = AnimationCurve({{0, 3, 4, 4}, {1, 7, 4, 4}, {2, 11, 4, 4}});
    rangeCurve.range = range;
    return rangeCurve;
}

struct ComputeCase {
    const char* name;
    engine::Vector2 range;
    float factor;
    float value;
    float expected;
};

void PrintTo(const ComputeCase& c, std::ostream* out) {
    *out << c.name;
}

class RangeCurveComputeTest : public ::testing::TestWithParam<ComputeCase> {};

TEST_P(RangeCurveComputeTest, MapsTheValueOntoTheCurve) {
    const ComputeCase& c = GetParam();
    EXPECT_NEAR(MakeRangeCurve(c.range, c.factor).Compute(c.value), c.expected, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RangeCurveComputeTest,
    ::testing::Values(
        ComputeCase{"below the range: the curve's start times factor", {0, 10}, 2.0f, -5.0f, 6.0f},
        ComputeCase{"above the range: the curve's end times factor", {0, 10}, 2.0f, 15.0f, 14.0f},
        ComputeCase{"reversed range, above it", {10, 0}, 2.0f, 15.0f, 14.0f},
        ComputeCase{"reversed range, below it", {10, 0}, 2.0f, -5.0f, 6.0f},
        // Inside, the factor scales the input: 5 of [0, 10] is 0.5, times 2 is input 1.
        ComputeCase{"inside: the factor scales the input", {0, 10}, 2.0f, 5.0f, 7.0f},
        ComputeCase{"reversed range, inside", {10, 0}, 2.0f, 5.0f, 7.0f},
        ComputeCase{"inside, factor 1", {0, 10}, 1.0f, 2.5f, 4.0f},
        ComputeCase{"at the lower end", {4, 8}, 1.0f, 4.0f, 3.0f},
        ComputeCase{"at the upper end", {4, 8}, 2.0f, 8.0f, 11.0f},
        ComputeCase{"range of no width, on it", {5, 5}, 2.0f, 5.0f, 3.0f},
        ComputeCase{"range of no width, above it", {5, 5}, 2.0f, 6.0f, 14.0f}));

TEST(RangeCurveTest, MinAndMaxAreTheSmallerAndLargerComponent) {
    RangeCurve rangeCurve;
    rangeCurve.range = {10.0f, -2.0f};
    EXPECT_EQ(rangeCurve.Min(), -2.0f);
    EXPECT_EQ(rangeCurve.Max(), 10.0f);
}

}  // namespace
}  // namespace Velk::Testing
