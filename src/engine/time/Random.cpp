/*
 * Turns raw 32-bit draws into ranges and points. All results come from NextRaw, so a seed
 * reproduces a game only if the calls come in the same order. The sphere and circle methods use a
 * varying number of draws, and an empty integer range uses none.
 */
#include "engine/time/Random.h"

#include <cmath>

namespace engine {

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) {
        return min;
    }
    // Widened first because the span can reach 2^32 - 1, too much for an int.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) -
                                                          static_cast<std::int64_t>(min));
    // Scales the draw and keeps the upper half: raw 0x80000000 with span 10 gives 5. The result
    // stays below span.
    const std::uint64_t scaled = (static_cast<std::uint64_t>(NextRaw()) * span) >> 32;
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(scaled));
}

float Random::value() {
    return static_cast<float>(static_cast<double>(NextRaw()) / 4294967295.0);
}

float Random::Range(float min, float max) {
    return min + (max - min) * value();
}

Vector3 Random::insideUnitSphere() {
    // Rejection sampling keeps the distribution uniform over the ball.
    for (;;) {
        // Braces evaluate left to right, which fixes which draw becomes x, y and z.
        const Vector3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (glm::dot(p, p) <= 1.0f) {
            return p;
        }
    }
}

Vector3 Random::onUnitSphere() {
    for (;;) {
        const Vector3 p = insideUnitSphere();
        const float length = glm::length(p);
        // Dividing by a length near zero would give a poor or infinite direction, so such points
        // are drawn again.
        if (length > 1e-4f) {
            return p / length;
        }
    }
}

Vector2 Random::insideUnitCircle() {
    for (;;) {
        const Vector2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (glm::dot(p, p) <= 1.0f) {
            return p;
        }
    }
}

}  // namespace engine
