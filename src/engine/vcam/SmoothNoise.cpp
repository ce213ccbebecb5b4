#include "engine/vcam/SmoothNoise.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// A well-mixed 32-bit hash of a lattice point (integer finaliser: every input bit affects every
// output bit), so neighbouring points get unrelated slopes.
std::uint32_t Hash(std::uint32_t seed, std::uint32_t lane, std::int64_t point) {
    std::uint32_t h = seed * 0x9E3779B9u ^ (lane + 0x7F4A7C15u) * 0x85EBCA6Bu;
    h ^= static_cast<std::uint32_t>(point) * 0xC2B2AE35u;
    h ^= static_cast<std::uint32_t>(static_cast<std::uint64_t>(point) >> 32) * 0x27D4EB2Fu;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

// Slope in [-1, 1] at a lattice point.
double Slope(std::uint32_t seed, std::uint32_t lane, std::int64_t point) {
    return static_cast<double>(Hash(seed, lane, point)) / 2147483647.5 - 1.0;
}

}  // namespace

float SmoothNoise(std::uint32_t seed, std::uint32_t lane, double time) {
    const double floor = std::floor(time);
    const auto point = static_cast<std::int64_t>(floor);
    const double f = time - floor;
    const double fromLeft = Slope(seed, lane, point) * f;
    const double fromRight = Slope(seed, lane, point + 1) * (f - 1.0);
    const double fade = f * f * f * (f * (f * 6.0 - 15.0) + 10.0);
    // Two slopes of at most 1 meet at no more than 0.5 half-way: doubled to fill [-1, 1].
    const double value = 2.0 * (fromLeft + (fromRight - fromLeft) * fade);
    return static_cast<float>(std::clamp(value, -1.0, 1.0));
}

}  // namespace engine
