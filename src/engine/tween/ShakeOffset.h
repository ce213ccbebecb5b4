// The way a shake moves its value away from the start, as a pure function of progress and seed,
// so that a shake can be sought to any time (loops, rewinds, sequences) and replays identically.
#pragma once

#include <cstdint>

#include "engine/math/Math.h"

namespace engine {

struct ShakeShape {
    Vector3 strength{1.0f};
    int points = 1;            // random offsets visited between the start and the end
    float randomness = 90.0f;  // degrees each offset turns away from the back-and-forth line
    bool fadeOut = true;       // offsets shrink linearly to nothing
    std::uint32_t seed = 0;
};

// Offset at progress p in [0, 1]: moves in straight lines from zero through the shape's random
// offsets back to exactly zero at p = 1. Never beyond `strength` on any axis.
Vector3 ShakeOffset(const ShakeShape& shape, float progress);

}  // namespace engine
