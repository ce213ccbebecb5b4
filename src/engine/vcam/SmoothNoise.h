// Smooth, seeded gradient noise along one axis, for camera shake: the same seed, lane and time
// always give the same value on every platform, and nearby times give nearby values.
#pragma once

#include <cstdint>

namespace engine {

// A value in [-1, 1]. Whole-number times are the lattice points (the value there is 0); between
// them the curve rises and falls smoothly with a random slope at each point. `lane` picks an
// independent curve for the same seed (one per shaken axis).
float SmoothNoise(std::uint32_t seed, std::uint32_t lane, double time);

}  // namespace engine
