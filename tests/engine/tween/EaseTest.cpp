// Every ease at its ends and at fixed inner points, against closed forms worked out by hand from
// the published equations; then the overshoot of Back and Elastic, flashes and keyed curves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/tween/Ease.h"

namespace engine {
namespace {

constexpr double kPi = std::numbers::pi;
const double kS = 1.70158;           // the default overshoot of Back
const double kS2 = 1.70158 * 1.525;  // the InOut form's overshoot

// 7.5625 (t - 1.5/2.75)^2 + 0.75 at t = 0.5, and 7.5625 (t - 2.25/2.75)^2 + 0.9375 at t = 0.75.
constexpr double kOutBounceHalf = 0.765625;
constexpr double kOutBounceThreeQuarters = 0.97265625;

struct EaseCase {
    const char* name;
    Ease ease;
    double atQuarter;
    double atHalf;
};

void PrintTo(const EaseCase& c, std::ostream* out) {
    *out << c.name;
}

class EasePointTest : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EasePointTest, StartsAtZeroEndsAtOneAndPassesTheClosedFormPoints) {
    const EaseCase& c = GetParam();
    EXPECT_EQ(EaseValue(c.ease, 0.0f), 0.0f);
    EXPECT_EQ(EaseValue(c.ease, 1.0f), 1.0f);
    EXPECT_NEAR(EaseValue(c.ease, 0.25f), c.atQuarter, 2e-6);
    EXPECT_NEAR(EaseValue(c.ease, 0.5f), c.atHalf, 2e-6);
    Ease named = Ease::Custom;
    EXPECT_TRUE(EnumFromName(c.name, named)) << "content may name it";
    EXPECT_EQ(named, c.ease);
}

INSTANTIATE_TEST_SUITE_P(
    TweenEases, EasePointTest,
    ::testing::Values(
        EaseCase{"Linear", Ease::Linear, 0.25, 0.5},
        EaseCase{"InSine", Ease::InSine, 1.0 - std::cos(kPi / 8.0), 1.0 - std::sqrt(0.5)},
        EaseCase{"OutSine", Ease::OutSine, std::sin(kPi / 8.0), std::sqrt(0.5)},
        EaseCase{"InOutSine", Ease::InOutSine, (1.0 - std::sqrt(0.5)) / 2.0, 0.5},
        EaseCase{"InQuad", Ease::InQuad, 1.0 / 16.0, 0.25},
        EaseCase{"OutQuad", Ease::OutQuad, 7.0 / 16.0, 0.75},
        EaseCase{"InOutQuad", Ease::InOutQuad, 1.0 / 8.0, 0.5},
        EaseCase{"InCubic", Ease::InCubic, 1.0 / 64.0, 1.0 / 8.0},
        EaseCase{"OutCubic", Ease::OutCubic, 37.0 / 64.0, 7.0 / 8.0},
        EaseCase{"InOutCubic", Ease::InOutCubic, 1.0 / 16.0, 0.5},
        EaseCase{"InQuart", Ease::InQuart, 1.0 / 256.0, 1.0 / 16.0},
        EaseCase{"OutQuart", Ease::OutQuart, 175.0 / 256.0, 15.0 / 16.0},
        EaseCase{"InOutQuart", Ease::InOutQuart, 1.0 / 32.0, 0.5},
        EaseCase{"InQuint", Ease::InQuint, 1.0 / 1024.0, 1.0 / 32.0},
        EaseCase{"OutQuint", Ease::OutQuint, 781.0 / 1024.0, 31.0 / 32.0},
        EaseCase{"InOutQuint", Ease::InOutQuint, 1.0 / 64.0, 0.5},
        EaseCase{"InExpo", Ease::InExpo, std::pow(2.0, -7.5), 1.0 / 32.0},
        EaseCase{"OutExpo", Ease::OutExpo, 1.0 - std::pow(2.0, -2.5), 31.0 / 32.0},
        EaseCase{"InOutExpo", Ease::InOutExpo, 1.0 / 64.0, 0.5},
        EaseCase{"InCirc", Ease::InCirc, 1.0 - std::sqrt(15.0) / 4.0, 1.0 - std::sqrt(3.0) / 2.0},
        EaseCase{"OutCirc", Ease::OutCirc, std::sqrt(7.0) / 4.0, std::sqrt(3.0) / 2.0},
        EaseCase{"InOutCirc", Ease::InOutCirc, (1.0 - std::sqrt(3.0) / 2.0) / 2.0, 0.5},
        // With amplitude 1 and period 0.3 (0.45 for InOut) the sines land on simple angles.
        EaseCase{"InElastic", Ease::InElastic, -std::pow(2.0, -7.5), -1.0 / 64.0},
        EaseCase{"OutElastic", Ease::OutElastic, 1.0 - 0.5 * std::pow(2.0, -2.5), 1.0 + 1.0 / 64.0},
        EaseCase{"InOutElastic", Ease::InOutElastic, std::sin(50.0 * kPi / 180.0) / 64.0, 0.5},
        EaseCase{"InBack", Ease::InBack, (0.25 - 0.75 * kS) / 16.0, (1.0 - kS) / 8.0},
        EaseCase{"OutBack", Ease::OutBack, 0.5625 * (0.25 * kS - 0.75) + 1.0,
                 1.0 + (kS - 1.0) / 8.0},
        EaseCase{"InOutBack", Ease::InOutBack, (1.0 - kS2) / 16.0, 0.5},
        EaseCase{"InBounce", Ease::InBounce, 1.0 - kOutBounceThreeQuarters, 1.0 - kOutBounceHalf},
        EaseCase{"OutBounce", Ease::OutBounce, 0.47265625, kOutBounceHalf},
        EaseCase{"InOutBounce", Ease::InOutBounce, (1.0 - kOutBounceHalf) / 2.0, 0.5},
        // Five sweeps: a triangle wave over fifths of the (re-timed) way.
        EaseCase{"Flash", Ease::Flash, 0.75, 0.5}, EaseCase{"InFlash", Ease::InFlash, 0.3125, 0.75},
        EaseCase{"OutFlash", Ease::OutFlash, 0.1875, 0.25},
        EaseCase{"InOutFlash", Ease::InOutFlash, 0.625, 0.5},
        EaseCase{"Custom", Ease::Custom, 0.25, 0.5}));

double Extreme(Ease ease, const EaseParams& params, bool lowest) {
    double extreme = lowest ? 1.0 : 0.0;
    for (int i = 0; i <= 100000; ++i) {
        const double value = EaseValue(ease, static_cast<float>(i) / 100000.0f, params);
        extreme = lowest ? std::min(extreme, value) : std::max(extreme, value);
    }
    return extreme;
}

TEST(TweenEaseOvershoot, BackSwingsTenPercentPastTheEndsWithTheDefaultOvershoot) {
    // The minimum of (s+1)t^3 - s t^2 lies at t = 2s / (3(s+1)).
    const double lowest = -4.0 * kS * kS * kS / (27.0 * (kS + 1.0) * (kS + 1.0));
    EXPECT_NEAR(lowest, -0.1, 1e-4);
    EXPECT_NEAR(Extreme(Ease::InBack, {}, true), lowest, 1e-5);
    EXPECT_NEAR(Extreme(Ease::OutBack, {}, false), 1.0 - lowest, 1e-5);
}

TEST(TweenEaseOvershoot, BackWithoutOvershootIsCubic) {
    const EaseParams none{.overshoot = 0.0f};
    EXPECT_NEAR(EaseValue(Ease::InBack, 0.5f, none), 0.125, 1e-6);
    EXPECT_GE(Extreme(Ease::InBack, none, true), 0.0);
}

TEST(TweenEaseOvershoot, ElasticPeaksFollowAmplitudeAndPeriod) {
    // Amplitude 1, period 0.3: the first crest is at t = 0.15, 2^-1.5 past the end.
    EXPECT_NEAR(EaseValue(Ease::OutElastic, 0.15f), 1.0 + std::pow(2.0, -1.5), 1e-6);
    // Amplitude 2 shifts the phase by period / 12: the crest at t = 0.1 reaches 1 + 2 * 2^-1.
    EXPECT_NEAR(EaseValue(Ease::OutElastic, 0.1f, {.amplitude = 2.0f}), 2.0, 1e-5);
    // Period 0.5: the shift is 0.125 and the crest at t = 0.25 is 2^-2.5 past the end.
    EXPECT_NEAR(EaseValue(Ease::OutElastic, 0.25f, {.period = 0.5f}), 1.0 + std::pow(2.0, -2.5),
                1e-6);
    // The true maximum comes a little before the crest, where the decay has taken less:
    // d/dt 2^-10t sin(w(t - s)) = 0 gives tan(w(t - s)) = w / (10 ln 2).
    const double omega = 2.0 * kPi / 0.3;
    const double angle = std::atan(omega / (10.0 * std::log(2.0)));
    const double peakTime = 0.075 + angle / omega;
    EXPECT_NEAR(Extreme(Ease::OutElastic, {}, false),
                1.0 + std::pow(2.0, -10.0 * peakTime) * std::sin(angle), 1e-5);
    EXPECT_LT(Extreme(Ease::InElastic, {}, true), -0.3);
}

TEST(TweenEaseOvershoot, FlashCountsAreMadeOddSoTheEaseEndsAtTheEnd) {
    EXPECT_NEAR(EaseValue(Ease::Flash, 1.0f / 3.0f, {.flashes = 3}), 1.0, 1e-6);
    EXPECT_NEAR(EaseValue(Ease::Flash, 2.0f / 3.0f, {.flashes = 3}), 0.0, 1e-6);
    // Four becomes five: the first sweep ends at a fifth of the way.
    EXPECT_NEAR(EaseValue(Ease::Flash, 0.2f, {.flashes = 4}), 1.0, 1e-6);
}

TEST(TweenEaseOvershoot, TimeOutsideTheTweenIsClamped) {
    for (Ease ease : {Ease::Linear, Ease::OutBack, Ease::InElastic, Ease::OutBounce}) {
        EXPECT_EQ(EaseValue(ease, -0.5f), 0.0f);
        EXPECT_EQ(EaseValue(ease, 2.0f), 1.0f);
        EXPECT_EQ(EaseValue(ease, std::nanf("")), 0.0f);
    }
}

TEST(TweenEaseCurve, ACustomEaseFollowsItsCurveWithinTheTween) {
    const AnimationCurve curve = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 2.0f);
    EXPECT_NEAR(EaseValue(curve, 0.5f), 1.0f, 1e-6);
    EXPECT_NEAR(EaseValue(curve, 1.0f), 2.0f, 1e-6);
    EXPECT_NEAR(EaseValue(curve, 3.0f), 2.0f, 1e-6);
    EXPECT_NEAR(EaseValue(curve, -1.0f), 0.0f, 1e-6);
}

TEST(EaseNameTest, UnknownNamesAreRefused) {
    for (const char* unknown : {"", "Sine", "inoutsine", "InOutSine "}) {
        Ease named = Ease::OutBack;
        EXPECT_FALSE(EnumFromName(unknown, named)) << unknown;
        EXPECT_EQ(named, Ease::OutBack) << "left alone";
    }
}

}  // namespace
}  // namespace engine
