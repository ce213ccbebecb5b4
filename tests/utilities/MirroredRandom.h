// Two random sources seeded alike: the code under test draws from `random`, the engine's bound
// source, while the test replays the same numbers from `mirror` to build its expectations.
#pragma once

#include <cstdint>

#include "engine/time/Random.h"

namespace Velk::Testing {

struct MirroredRandom {
    explicit MirroredRandom(std::uint32_t seed) : mirror(seed), random(seed) {}

    engine::Random mirror;
    engine::Random random;  // constructed last, so it is the bound service
};

}  // namespace Velk::Testing
