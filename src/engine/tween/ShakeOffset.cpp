/*
 * Turns a seed and a progress into a point on a jagged path that leaves zero and returns to it.
 * Corners are recomputed from hashed numbers on every call, so nothing is stored and progress may
 * jump in any order. The entry point finds the segment under the progress, builds its two corners
 * and blends them.
 */
#include "engine/tween/ShakeOffset.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

// A counter-based generator: the n-th number of a seed is computed directly, without state.
float UniformAt(std::uint32_t seed, std::uint32_t index, std::uint32_t salt) {
    // The salt separates the numbers drawn for one index: 1 and 2 make a direction, 3 a turn.
    std::uint64_t x = (static_cast<std::uint64_t>(seed) << 32) ^
                      (static_cast<std::uint64_t>(index) * 0x9E3779B97F4A7C15ull) ^ salt;
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    x ^= x >> 31;
    // The top 24 bits fit a float exactly, so the result stays below 1.
    return static_cast<float>(static_cast<double>(x >> 40) / static_cast<double>(1ull << 24));
}

Vector3 DirectionAt(std::uint32_t seed, std::uint32_t index) {
    const float z = 2.0f * UniformAt(seed, index, 1u) - 1.0f;
    const float angle = 2.0f * std::numbers::pi_v<float> * UniformAt(seed, index, 2u);
    const float radius = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {radius * std::cos(angle), radius * std::sin(angle), z};
}

Vector3 PointAt(const ShakeShape& shape, int point) {
    // Both ends of the path are zero.
    if (point <= 0 || point > shape.points) {
        return Vector3(0.0f);
    }
    const Vector3 line = DirectionAt(shape.seed, 0u);
    Vector3 direction = point % 2 == 1 ? line : -line;
    const float randomness = std::clamp(shape.randomness, 0.0f, 180.0f);
    const auto index = static_cast<std::uint32_t>(point);
    const float turn = randomness * (2.0f * UniformAt(shape.seed, index, 3u) - 1.0f);
    Vector3 axis = glm::cross(line, DirectionAt(shape.seed, index));
    // Nearly parallel directions give no usable axis.
    if (glm::dot(axis, axis) < 1e-8f) {
        axis = glm::cross(line, std::abs(line.x) < 0.9f ? kRight : kUp);
    }
    if (turn != 0.0f) {
        direction = AngleAxis(turn, axis) * direction;
    }
    // A turned unit vector can come out a hair longer than 1; keep every axis inside its strength.
    direction = glm::clamp(direction, Vector3(-1.0f), Vector3(1.0f));
    // Four points fade by 1, 0.75, 0.5 and 0.25.
    const float fade = shape.fadeOut
                           ? 1.0f - static_cast<float>(point - 1) / static_cast<float>(shape.points)
                           : 1.0f;
    return shape.strength * direction * fade;
}

}  // namespace

Vector3 ShakeOffset(const ShakeShape& shape, float progress) {
    const int points = std::max(shape.points, 1);
    ShakeShape clamped = shape;
    clamped.points = points;
    const int segments = points + 1;
    const float s = std::clamp(progress, 0.0f, 1.0f) * static_cast<float>(segments);
    // At progress 1 the clamp keeps the last segment with f = 1. With three points, progress 0.6
    // gives s = 2.4: 60% of corner 2 plus 40% of corner 3.
    const int segment = std::clamp(static_cast<int>(std::floor(s)), 0, segments - 1);
    const float f = s - static_cast<float>(segment);
    const Vector3 a = PointAt(clamped, segment);
    const Vector3 b = PointAt(clamped, segment + 1);
    return a * (1.0f - f) + b * f;
}

}  // namespace engine
