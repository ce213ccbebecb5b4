// Gradient evaluation: blends between keys, holds outside them, keys in any order, white without
// keys, colour and alpha keyed independently.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/render/particles/Gradient.h"

namespace engine {
namespace {

// Compares each channel with a small tolerance, as a blend such as the one halfway between 0.2 and
// 0.6 need not come out exact in floats.
void ExpectColor(const Color& actual, const Color& expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-5f);
    EXPECT_NEAR(actual.g, expected.g, 1e-5f);
    EXPECT_NEAR(actual.b, expected.b, 1e-5f);
    EXPECT_NEAR(actual.a, expected.a, 1e-5f);
}

struct GradientCase {
    const char* name;
    float t;
    Color expected;
};

class GradientTest : public ::testing::TestWithParam<GradientCase> {
protected:
    // Keys deliberately out of order: red at 0.2, green at 0.6, blue at 1; alpha 1 at 0, 0 at 0.5.
    Gradient gradient{{{1.0f, {0, 0, 1, 1}}, {0.2f, {1, 0, 0, 1}}, {0.6f, {0, 1, 0, 1}}},
                      {{0.5f, 0.0f}, {0.0f, 1.0f}}};
};

TEST_P(GradientTest, Evaluates) {
    ExpectColor(gradient.Evaluate(GetParam().t), GetParam().expected);
}

// Colour and alpha are worked out separately. At 0.4 the colour is halfway from red (0.2) to green
// (0.6), while alpha has fallen to 1 - 0.4 / 0.5 = 0.2. At 0.8 the colour is halfway from green to
// blue, but alpha has already been held at 0 since 0.5.
INSTANTIATE_TEST_SUITE_P(Times, GradientTest,
                         ::testing::Values(GradientCase{"BeforeFirstKeyHolds", 0.0f, {1, 0, 0, 1}},
                                           GradientCase{"AtAKey", 0.2f, {1, 0, 0, 0.6f}},
                                           GradientCase{"BetweenKeys", 0.4f, {0.5f, 0.5f, 0, 0.2f}},
                                           GradientCase{
                                               "AfterLastAlphaKeyHolds", 0.8f, {0, 0.5f, 0.5f, 0}},
                                           GradientCase{"AtTheEnd", 1.0f, {0, 0, 1, 0}},
                                           GradientCase{"PastTheEnd", 3.0f, {0, 0, 1, 0}}),
                         [](const auto& info) { return info.param.name; });

// Each half falls back by itself: alpha keys alone fade white, 1 - 0.25 = 0.75, and colour keys
// alone stay opaque.
TEST(GradientEdgeTest, WithoutKeysItIsOpaqueWhite) {
    ExpectColor(Gradient().Evaluate(0.5f), {1, 1, 1, 1});
    ExpectColor(Gradient({}, {{0.0f, 1.0f}, {1.0f, 0.0f}}).Evaluate(0.25f), {1, 1, 1, 0.75f});
    ExpectColor(Gradient({{0.0f, {0, 0, 0, 1}}}, {}).Evaluate(0.9f), {0, 0, 0, 1});
}

// Comparisons with NaN are false, so a key search can end anywhere unless this case is settled;
// the result wanted is the first key's colour, not NaN channels.
TEST(GradientEdgeTest, NanTimeLandsOnTheFirstKey) {
    const Gradient gradient({{0.0f, {1, 0, 0, 1}}, {1.0f, {0, 0, 1, 1}}}, {});
    ExpectColor(gradient.Evaluate(std::numeric_limits<float>::quiet_NaN()), {1, 0, 0, 1});
}

// The two keys at 0.5 span no time, so a blend between them would divide by zero. The samples sit
// just beside the jump and leave open which key wins at exactly 0.5.
TEST(GradientEdgeTest, KeysOfEqualTimeMakeAJump) {
    const Gradient gradient(
        {{0.0f, {1, 0, 0, 1}}, {0.5f, {1, 0, 0, 1}}, {0.5f, {0, 0, 1, 1}}, {1.0f, {0, 0, 1, 1}}},
        {});
    ExpectColor(gradient.Evaluate(0.49f), {1, 0, 0, 1});
    ExpectColor(gradient.Evaluate(0.51f), {0, 0, 1, 1});
}

}  // namespace
}  // namespace engine
