/*
 * Multiplies a sine wave by a linear fade and shrinks its backward half-waves.
 */
#include "engine/tween/PunchOffset.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

Vector3 PunchOffset(Vector3 strength, float oscillations, float elasticity, float progress) {
    const float p = std::clamp(progress, 0.0f, 1.0f);
    const float wave = std::sin(2.0f * std::numbers::pi_v<float> * oscillations * p);
    const float swing = wave >= 0.0f ? wave : wave * std::clamp(elasticity, 0.0f, 1.0f);
    // One oscillation with elasticity 0.5 at p = 0.75: the wave is -1, the swing -0.5, and the
    // offset -0.125 times strength.
    return strength * ((1.0f - p) * swing);
}

}  // namespace engine
