// Small stateless helpers on numbers, vectors and transforms: clamps, distances, the nearest of
// a collection, averages and angles. Collections of scene things hold transforms, components or
// Refs to either; the results point into the caller's collection.
#pragma once

#include <iterator>
#include <limits>
#include <ranges>
#include <span>

#include "core/GameError.h"
#include "engine/math/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "utilities/ScenePosition.h"

namespace Velk::Utilities {

class MathSugar {
public:
    // `min` when value < min, else `max` when value > max, else value (no reordering of the
    // bounds).
    static float Clamp(float value, float min, float max);
    static int Clamp(int value, int min, int max);
    static float Clamp(float value, engine::Vector2 v) { return Clamp(value, v.x, v.y); }
    static float SignedClamp(float value, float range) { return Clamp(value, -range, range); }
    // Each component within [-limit, limit] of the matching limit.
    static engine::Vector3 SignedClamp(engine::Vector3 v, engine::Vector3 limits);
    static float LimitMax(float value, float max) { return value < max ? value : max; }
    static int LimitMax(int value, int max) { return value < max ? value : max; }
    static float LimitMin(float value, float min) { return value > min ? value : min; }
    static int LimitMin(int value, int min) { return value > min ? value : min; }
    static float Abs(float value);
    // The smallest int has no positive counterpart: a broken precondition.
    static int Abs(int value);
    static float Max(engine::Vector2 v) { return v.x > v.y ? v.x : v.y; }
    static bool Between(float i, float a, float b) { return a <= i && i <= b; }
    static bool Between(int i, int a, int b) { return a <= i && i <= b; }
    // hi + (hi - lo) * factor, with hi and lo the larger and smaller of min and max.
    static float FactorRange(float factor, float min, float max);
    static engine::Vector3 SetY(engine::Vector3 target, float value);

    static float DistanceTo(engine::Vector3 from, engine::Vector3 to);
    static float DistanceTo(const engine::Transform& from, const engine::Transform& to);
    // Squared distance below d * d.
    static bool InRange(const engine::Transform& from, const engine::Transform& to, float d);
    static bool InRange(const engine::Transform& from, engine::Vector3 to, float d);
    // Distance over x and z only, below d.
    static bool InRangeIgnoreY(const engine::Transform& from, const engine::Transform& to, float d);
    static bool InRangeIgnoreY(const engine::Transform& from, engine::Vector3 to, float d);

    // The element (a transform, component or Ref) nearest to `from`; the earlier one on equal
    // distances. The collection must not be empty.
    template <std::ranges::forward_range R>
    static std::ranges::range_value_t<R> Closest(engine::Vector3 from, const R& to);
    template <std::ranges::forward_range R>
    static std::ranges::range_value_t<R> Closest(const engine::Transform& from, const R& to) {
        return Closest(from.position(), to);
    }
    // Among the components (colliders, say) whose object carries a T, the T of the nearest;
    // null when none does. The collection must not be empty.
    template <class T, std::ranges::forward_range R>
    static T* ClosestOfType(engine::Vector3 from, const R& to);
    template <class T, std::ranges::forward_range R>
    static T* ClosestOfType(const engine::Transform& from, const R& to) {
        return ClosestOfType<T>(from.position(), to);
    }

    // The mean world position; the collection must not be empty.
    template <std::ranges::forward_range R>
    static engine::Vector3 AveragePosition(const R& transforms);
    // The component-wise mean; the collection must not be empty.
    static engine::Vector3 Average(std::span<const engine::Vector3> vectors);
    static engine::Vector2 Average(std::span<const engine::Vector2> vectors);

    // Degrees in [0, 360) turning counter-clockwise from direction p1 - o to direction p2 - o;
    // an origin within 0.00001 of zero is ignored.
    static float Angle360(engine::Vector2 p1, engine::Vector2 p2,
                          engine::Vector2 o = engine::Vector2(0.0f));
    // t's forward turned by the Euler angles `angle` (degrees).
    static engine::Vector3 AngleToVector(engine::Vector3 angle, const engine::Transform& t);
    // Faces the target's position taken at origin's own height, then turns offsetY degrees more
    // about world up.
    static void LookAtOnlyY(engine::Transform& origin, const engine::Transform& lookAtTarget,
                            float offsetY = 0.0f);
    // Faces the point taken at origin's own height, with `axis` as up.
    static void LookAtOnlyY(engine::Transform& origin, engine::Vector3 lookAtTarget,
                            engine::Vector3 axis = engine::kUp);

private:
    [[noreturn]] static void FailEmpty(const char* operation);
};

template <std::ranges::forward_range R>
std::ranges::range_value_t<R> MathSugar::Closest(engine::Vector3 from, const R& to) {
    auto nearest = std::ranges::begin(to);
    if (nearest == std::ranges::end(to)) {
        FailEmpty("Closest");
    }
    float nearestDistance = glm::distance(from, PositionOf(*nearest));
    for (auto it = std::next(nearest); it != std::ranges::end(to); ++it) {
        const float distance = glm::distance(from, PositionOf(*it));
        if (distance < nearestDistance) {
            nearest = it;
            nearestDistance = distance;
        }
    }
    return *nearest;
}

template <class T, std::ranges::forward_range R>
T* MathSugar::ClosestOfType(engine::Vector3 from, const R& to) {
    if (std::ranges::empty(to)) {
        FailEmpty("ClosestOfType");
    }
    T* nearest = nullptr;
    float nearestDistance = std::numeric_limits<float>::infinity();
    for (const auto& element : to) {
        const engine::Transform& transform = TransformOf(element);
        T* carried = transform.gameObject().GetComponent<T>();
        if (carried == nullptr) {
            continue;
        }
        const float distance = glm::distance(from, transform.position());
        if (nearest == nullptr || distance < nearestDistance) {
            nearest = carried;
            nearestDistance = distance;
        }
    }
    return nearest;
}

template <std::ranges::forward_range R>
engine::Vector3 MathSugar::AveragePosition(const R& transforms) {
    engine::Vector3 sum{0.0f};
    int count = 0;
    for (const auto& element : transforms) {
        sum += PositionOf(element);
        ++count;
    }
    if (count == 0) {
        FailEmpty("AveragePosition");
    }
    return sum / static_cast<float>(count);
}

}  // namespace Velk::Utilities
