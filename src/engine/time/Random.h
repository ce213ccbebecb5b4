// The game's one uniform random source (Mersenne twister), seeded by the game. Its mappings from
// raw numbers to ranges are written out here, not left to the standard library, so that one seed
// gives the same game on every platform.
#pragma once

#include <cstdint>
#include <random>

#include "engine/base/Service.h"
#include "engine/math/Math.h"

namespace engine {

class Random : public Service<Random> {
public:
    static constexpr const char* kServiceName = "Random";

    explicit Random(std::uint32_t seed = 5489u) : generator_(seed) {}

    void InitState(std::uint32_t seed) { generator_.seed(seed); }

    // Whole number in [min, maxExclusive); returns min when the range is empty.
    int Range(int min, int maxExclusive);
    // Float in [min, max], both ends included; the ends may come in either order.
    float Range(float min, float max);
    // Float in [0, 1], both ends included.
    float value();
    Vector3 insideUnitSphere();
    Vector3 onUnitSphere();
    Vector2 insideUnitCircle();

    std::uint32_t NextRaw() { return static_cast<std::uint32_t>(generator_()); }

private:
    std::mt19937 generator_;
};

}  // namespace engine
