/*
 * Stretches the clamped time over the hops and uses the fractional part as the phase of a half
 * sine.
 */
#include "engine/tween/JumpHeight.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

float JumpHeight(float power, int jumps, float t) {
    const float hops = static_cast<float>(std::max(jumps, 1));
    const float s = std::clamp(t, 0.0f, 1.0f) * hops;
    // With 3 hops, t = 0.5 gives s = 1.5 and phase 0.5, the top of the second hop. At t = 1 the
    // phase is 0.
    const float phase = s - std::floor(s);
    return power * std::sin(std::numbers::pi_v<float> * phase);
}

}  // namespace engine
