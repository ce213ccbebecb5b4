/*
 * Computes a shake's offset from its age alone, with no state stepped per frame.
 */
#include "engine/vcam/Impulse.h"

#include <cmath>
#include <numbers>

namespace engine {

Vector3 Impulse::DisplacementAt(double age) const {
    if (!(age > 0.0) || IsOverAt(age)) {
        return Vector3(0.0f);
    }
    const double progress = age / duration;
    const double swing = frequency > 0.0f ? std::sin(2.0 * std::numbers::pi * frequency * age)
                                          : std::sin(std::numbers::pi * progress);
    // Falls from 1 to 0: a single push half-way through has swing 1 and envelope 0.25, so a
    // quarter of the velocity.
    const double envelope = (1.0 - progress) * (1.0 - progress);
    return velocity * static_cast<float>(swing * envelope);
}

}  // namespace engine
