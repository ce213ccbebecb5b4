/*
 * Exponential decay makes steps compose: with 1 second of damping, two half-second steps each
 * close 90%, leaving 1%.
 */
#include "engine/vcam/Damping.h"

#include <cmath>

namespace engine {

float DampFraction(float dampingSeconds, float deltaTime) {
    if (!(dampingSeconds > 0.0f)) {
        return 1.0f;
    }
    if (!(deltaTime > 0.0f)) {
        return 0.0f;
    }
    constexpr float kResidual = 0.01f;
    return 1.0f - std::pow(kResidual, deltaTime / dampingSeconds);
}

}  // namespace engine
