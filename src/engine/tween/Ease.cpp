/*
 * Computes easing values from closed formulas, from a keyed curve, or by way of an ease's name.
 * The Ease overload of EaseValue settles both ends first, so the switch and its helpers need not
 * hit 0 and 1 exactly. Simple eases are computed in the switch itself; elastic, back, bounce,
 * flash and power shapes go to helpers, often with the time mirrored or rescaled. The curve
 * overload takes none of these steps and leaves the ends to the curve.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kTwoPi = 2.0f * kPi;

// Four parabolas of equal steepness joined where they touch 1. The first rises from 0 and reaches
// 1 at t = 1 / 2.75, since 7.5625 is 2.75 squared.
float OutBounce(float t) {
    constexpr float kScale = 7.5625f;
    constexpr float kSpan = 2.75f;
    if (t < 1.0f / kSpan) {
        return kScale * t * t;
    }
    if (t < 2.0f / kSpan) {
        // Moves t so that 0 is the middle of this bounce, its lowest point: t = 1.5 / 2.75 gives
        // 0.75. The later bounces work alike, with shallower dips.
        t -= 1.5f / kSpan;
        return kScale * t * t + 0.75f;
    }
    if (t < 2.5f / kSpan) {
        t -= 2.25f / kSpan;
        return kScale * t * t + 0.9375f;
    }
    t -= 2.625f / kSpan;
    return kScale * t * t + 0.984375f;
}

// The phase shift that makes an elastic swing of amplitude `a` pass through the end at t = 1.
float ElasticShift(float amplitude, float period) {
    // Both branches agree at amplitude 1, where asin(1) is a quarter turn. Below 1, asin would
    // have no real result.
    return amplitude <= 1.0f ? period / 4.0f : period / kTwoPi * std::asin(1.0f / amplitude);
}

// A sine wave under an exponential envelope that grows towards the end (In), fades from the start
// (Out), or does both around the middle (InOut).
float Elastic(Ease ease, float t, const EaseParams& params) {
    const float amplitude = std::max(params.amplitude, 1.0f);
    const bool inOut = ease == Ease::InOutElastic;
    const float period = params.period > 0.0f ? params.period : (inOut ? 0.45f : 0.3f);
    const float shift = ElasticShift(amplitude, period);
    const float omega = kTwoPi / period;
    if (ease == Ease::InElastic) {
        const float u = t - 1.0f;
        return -(amplitude * std::exp2(10.0f * u) * std::sin((u - shift) * omega));
    }
    if (ease == Ease::OutElastic) {
        return amplitude * std::exp2(-10.0f * t) * std::sin((t - shift) * omega) + 1.0f;
    }
    // u runs from -1 to 1. The shift makes the sine 1 / amplitude in size at u = 0, so both halves
    // meet at 0.5 whatever the amplitude.
    const float u = 2.0f * t - 1.0f;
    if (u < 0.0f) {
        return -0.5f * amplitude * std::exp2(10.0f * u) * std::sin((u - shift) * omega);
    }
    return 0.5f * amplitude * std::exp2(-10.0f * u) * std::sin((u - shift) * omega) + 1.0f;
}

// A cubic that first dips below 0. With overshoot 1.70158, InBack stays negative until t is about
// 0.63; OutBack is the same curve turned around.
float Back(Ease ease, float t, float overshoot) {
    if (ease == Ease::InBack) {
        return t * t * ((overshoot + 1.0f) * t - overshoot);
    }
    if (ease == Ease::OutBack) {
        const float u = t - 1.0f;
        return u * u * ((overshoot + 1.0f) * u + overshoot) + 1.0f;
    }
    // Each half is drawn at half height, which would shrink the swing. The factor makes up for it:
    // 1.70158 becomes about 2.595, and the dip stays near 10%.
    const float s = overshoot * 1.525f;
    const float u = 2.0f * t;
    if (u < 1.0f) {
        return 0.5f * (u * u * ((s + 1.0f) * u - s));
    }
    const float v = u - 2.0f;
    return 0.5f * (v * v * ((s + 1.0f) * v + s) + 2.0f);
}

// A triangle wave over `flashes` half-swings; an odd count ends at 1.
float FlashWave(float x, int flashes) {
    int count = std::max(flashes, 1);
    // An even number of sweeps would finish back at the start, so 4 becomes 5.
    if (count % 2 == 0) {
        ++count;
    }
    if (x >= 1.0f) {
        return 1.0f;
    }
    const float s = x * static_cast<float>(count);
    const float whole = std::floor(s);
    const float fraction = s - whole;
    // Even sweeps rise and odd ones fall. With 5 sweeps, x = 0.25 gives s = 1.25, a quarter into
    // the second sweep, so the result is 0.75.
    return static_cast<int>(whole) % 2 == 0 ? fraction : 1.0f - fraction;
}

// The second half is the first turned around the midpoint: with power 2, t = 0.25 gives 0.125 and
// t = 0.75 gives 0.875.
float InOutPower(float t, float power) {
    if (t < 0.5f) {
        return 0.5f * std::pow(2.0f * t, power);
    }
    return 1.0f - 0.5f * std::pow(2.0f - 2.0f * t, power);
}

}  // namespace

float EaseValue(Ease ease, float t, const EaseParams& params) {
    // Written as a negation so that NaN also ends up here and yields 0.
    if (!(t > 0.0f)) {
        return 0.0f;
    }
    if (t >= 1.0f) {
        return 1.0f;
    }
    switch (ease) {
        case Ease::Linear:
        case Ease::Custom:
            return t;
        case Ease::InSine:
            return 1.0f - std::cos(t * kPi / 2.0f);
        case Ease::OutSine:
            return std::sin(t * kPi / 2.0f);
        case Ease::InOutSine:
            return -0.5f * (std::cos(kPi * t) - 1.0f);
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2.0f - t);
        case Ease::InOutQuad:
            return InOutPower(t, 2.0f);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1.0f - std::pow(1.0f - t, 3.0f);
        case Ease::InOutCubic:
            return InOutPower(t, 3.0f);
        case Ease::InQuart:
            return std::pow(t, 4.0f);
        case Ease::OutQuart:
            return 1.0f - std::pow(1.0f - t, 4.0f);
        case Ease::InOutQuart:
            return InOutPower(t, 4.0f);
        case Ease::InQuint:
            return std::pow(t, 5.0f);
        case Ease::OutQuint:
            return 1.0f - std::pow(1.0f - t, 5.0f);
        case Ease::InOutQuint:
            return InOutPower(t, 5.0f);
        case Ease::InExpo:
            // Tends to 2^-10, about 0.001, as t nears 0; the exact 0 comes from the check above.
            // OutExpo likewise stops just short of 1.
            return std::exp2(10.0f * t - 10.0f);
        case Ease::OutExpo:
            return 1.0f - std::exp2(-10.0f * t);
        case Ease::InOutExpo:
            return t < 0.5f ? 0.5f * std::exp2(20.0f * t - 10.0f)
                            : 1.0f - 0.5f * std::exp2(10.0f - 20.0f * t);
        case Ease::InCirc:
            return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc:
            return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
        case Ease::InOutCirc:
            return t < 0.5f ? 0.5f * (1.0f - std::sqrt(1.0f - 4.0f * t * t))
                            : 0.5f * (std::sqrt(1.0f - std::pow(2.0f - 2.0f * t, 2.0f)) + 1.0f);
        case Ease::InElastic:
        case Ease::OutElastic:
        case Ease::InOutElastic:
            return Elastic(ease, t, params);
        case Ease::InBack:
        case Ease::OutBack:
        case Ease::InOutBack:
            return Back(ease, t, params.overshoot);
        case Ease::InBounce:
            // Running the time and the value backwards turns an Out curve into its In form.
            return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? 0.5f * (1.0f - OutBounce(1.0f - 2.0f * t))
                            : 0.5f * (1.0f + OutBounce(2.0f * t - 1.0f));
        case Ease::Flash:
            return FlashWave(t, params.flashes);
        case Ease::InFlash:
            // The flash forms bend the time before it enters the wave. Squaring makes it start
            // slowly, so the first sweeps are long and the last ones short.
            return FlashWave(t * t, params.flashes);
        case Ease::OutFlash:
            return FlashWave(t * (2.0f - t), params.flashes);
        case Ease::InOutFlash:
            return FlashWave(InOutPower(t, 2.0f), params.flashes);
    }
    // Reached only by a value that matches no enumerator; it then eases linearly.
    return t;
}

float EaseValue(const AnimationCurve& curve, float t) {
    return curve.Evaluate(std::clamp(t, 0.0f, 1.0f));
}

// Names match exactly, including case, and `out` keeps its old value when there is no match. The
// table's size is taken from Ease::Custom, so a kind added after it needs both a new name and a
// new bound.
bool EnumFromName(std::string_view name, Ease& out) {
    // In the order of the enumeration, so that a name's index is its number.
    static constexpr std::array<std::string_view, static_cast<std::size_t>(Ease::Custom) + 1>
        kNames{"Linear",       "InSine",  "OutSine",  "InOutSine",  "InQuad",     "OutQuad",
               "InOutQuad",    "InCubic", "OutCubic", "InOutCubic", "InQuart",    "OutQuart",
               "InOutQuart",   "InQuint", "OutQuint", "InOutQuint", "InExpo",     "OutExpo",
               "InOutExpo",    "InCirc",  "OutCirc",  "InOutCirc",  "InElastic",  "OutElastic",
               "InOutElastic", "InBack",  "OutBack",  "InOutBack",  "InBounce",   "OutBounce",
               "InOutBounce",  "Flash",   "InFlash",  "OutFlash",   "InOutFlash", "Custom"};
    const auto found = std::find(kNames.begin(), kNames.end(), name);
    if (found == kNames.end()) {
        return false;
    }
    out = static_cast<Ease>(found - kNames.begin());
    return true;
}

}  // namespace engine
