// The easing curves a tween can follow: the standard published easing equations, flashes, and
// keyed curves.
// EaseValue maps the fraction t of a tween's time to the fraction of its way.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/math/AnimationCurve.h"

namespace engine {

// Content may store these as numbers: add new kinds at the end only.
enum class Ease : std::uint8_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
    // Sweeps between start and end `flashes` times and stays at the end; the In, Out and InOut
    // forms bunch the sweeps towards the end, the start, or both.
    Flash,
    InFlash,
    OutFlash,
    InOutFlash,
    // Follows the tween's own AnimationCurve; evaluated without a curve it is Linear.
    Custom,
};

struct EaseParams {
    // Back: how far past the ends the curve swings; 1.70158 swings 10% of the way.
    float overshoot = 1.70158f;
    // Elastic: height of the swings relative to the way; values below 1 count as 1.
    float amplitude = 1.0f;
    // Elastic: length of one swing as a fraction of the tween; 0 takes 0.3 (InOut: 0.45).
    float period = 0.0f;
    // Flash: number of sweeps, rounded up to an odd number so that the ease ends at the end.
    int flashes = 5;
};

// t is clamped to [0, 1], and 0 and 1 map to exactly 0 and 1 (Back and Elastic overshoot only
// in between).
float EaseValue(Ease ease, float t, const EaseParams& params = {});
// The curve's value at t (clamped to [0, 1]); a curve is free to overshoot or to end off 1.
float EaseValue(const AnimationCurve& curve, float t);

// Content may name an ease ("InOutSine") instead of giving its number; false for unknown names.
bool EnumFromName(std::string_view name, Ease& out);

}  // namespace engine
