/*
 * Supplies the non-template half of a set of stateless helpers for scalars, vectors and
 * transforms. Most transform overloads only read positions and pass them to the vector overloads,
 * so the arithmetic sits in one place. Angles are built from normalised directions, with very
 * short vectors treated as having no direction. Broken preconditions, such as an empty collection,
 * end in a GameError rather than a made-up result.
 */
#include "utilities/MathSugar.h"

#include <cmath>
#include <numeric>
#include <string>

namespace Velk::Utilities {
namespace {

constexpr float kShortestDirection = 0.00001f;

// Dividing by a length near zero would give infinities or NaN, so anything shorter than the
// threshold becomes the zero vector.
engine::Vector2 DirectionOrZero(engine::Vector2 v) {
    const float length = glm::length(v);
    return length < kShortestDirection ? engine::Vector2(0.0f) : v / length;
}

// Unsigned angle in degrees between two directions, 0 when either is zero.
float UnsignedAngle(engine::Vector2 from, engine::Vector2 to) {
    const float lengths = glm::length(from) * glm::length(to);
    if (lengths < 1e-15f) {
        return 0.0f;
    }
    // Rounding can push the quotient just past 1 or -1 for parallel vectors, where acos would
    // return NaN.
    const float cosine = MathSugar::Clamp(glm::dot(from, to) / lengths, -1.0f, 1.0f);
    return glm::degrees(std::acos(cosine));
}

// The caller must rule out an empty span first, since the sum is divided by its size.
template <class Vector>
Vector Mean(std::span<const Vector> vectors) {
    const Vector sum = std::accumulate(vectors.begin(), vectors.end(), Vector(0.0f));
    return sum / static_cast<float>(vectors.size());
}

}  // namespace

// A NaN value fails both comparisons and comes back unchanged.
float MathSugar::Clamp(float value, float min, float max) {
    if (value < min) {
        return min;
    }
    return value > max ? max : value;
}

int MathSugar::Clamp(int value, int min, int max) {
    if (value < min) {
        return min;
    }
    return value > max ? max : value;
}

engine::Vector3 MathSugar::SignedClamp(engine::Vector3 v, engine::Vector3 limits) {
    return {SignedClamp(v.x, limits.x), SignedClamp(v.y, limits.y), SignedClamp(v.z, limits.z)};
}

float MathSugar::Abs(float value) {
    return std::abs(value);
}

int MathSugar::Abs(int value) {
    // Negating the smallest int would overflow, which is undefined, so it is caught before the
    // negation below.
    if (value == std::numeric_limits<int>::min()) {
        throw GameError("The smallest int has no absolute value in an int!");
    }
    return value < 0 ? -value : value;
}

float MathSugar::FactorRange(float factor, float min, float max) {
    const float hi = min > max ? min : max;
    const float lo = min > max ? max : min;
    return hi + (hi - lo) * factor;
}

engine::Vector3 MathSugar::SetY(engine::Vector3 target, float value) {
    target.y = value;
    return target;
}

float MathSugar::DistanceTo(engine::Vector3 from, engine::Vector3 to) {
    return glm::distance(from, to);
}

float MathSugar::DistanceTo(const engine::Transform& from, const engine::Transform& to) {
    return DistanceTo(from.position(), to.position());
}

bool MathSugar::InRange(const engine::Transform& from, const engine::Transform& to, float d) {
    return InRange(from, to.position(), d);
}

bool MathSugar::InRange(const engine::Transform& from, engine::Vector3 to, float d) {
    const engine::Vector3 offset = to - from.position();
    // Comparing squares saves a square root. The test is strict: an offset of (3, 0, 4) with d = 5
    // gives 25 < 25, so it is out of range.
    return glm::dot(offset, offset) < d * d;
}

bool MathSugar::InRangeIgnoreY(const engine::Transform& from, const engine::Transform& to,
                               float d) {
    return InRangeIgnoreY(from, to.position(), d);
}

bool MathSugar::InRangeIgnoreY(const engine::Transform& from, engine::Vector3 to, float d) {
    const engine::Vector3 position = from.position();
    // Height never counts: from the origin, (3, 50, 4) is 5 away.
    return glm::distance(engine::Vector2(position.x, position.z), engine::Vector2(to.x, to.z)) < d;
}

engine::Vector3 MathSugar::Average(std::span<const engine::Vector3> vectors) {
    if (vectors.empty()) {
        FailEmpty("Average");
    }
    return Mean(vectors);
}

engine::Vector2 MathSugar::Average(std::span<const engine::Vector2> vectors) {
    if (vectors.empty()) {
        FailEmpty("Average");
    }
    return Mean(vectors);
}

float MathSugar::Angle360(engine::Vector2 p1, engine::Vector2 p2, engine::Vector2 o) {
    if (glm::length(o) >= kShortestDirection) {
        p1 -= o;
        p2 -= o;
    }
    const engine::Vector2 from = DirectionOrZero(p1);
    const engine::Vector2 to = DirectionOrZero(p2);
    const float angle = UnsignedAngle(from, to);
    // The sign of the cross product tells the turning side, which acos cannot. From (1, 0) to (0,
    // -1) the unsigned angle is 90 and the cross product -1, giving 270.
    if (to.y * from.x - to.x * from.y < 0.0f) {
        // For a tiny angle the subtraction can round to 360 itself; fmod turns that into 0 and
        // keeps the result below 360.
        return std::fmod(360.0f - angle, 360.0f);
    }
    return angle;
}

engine::Vector3 MathSugar::AngleToVector(engine::Vector3 angle, const engine::Transform& t) {
    return engine::Euler(angle) * t.forward();
}

void MathSugar::LookAtOnlyY(engine::Transform& origin, const engine::Transform& lookAtTarget,
                            float offsetY) {
    LookAtOnlyY(origin, lookAtTarget.position());
    // The offset is added after facing the target, because it is relative to the rotation that
    // call has just set.
    engine::Vector3 euler = origin.eulerAngles();
    euler.y += offsetY;
    origin.SetEulerAngles(euler);
}

void MathSugar::LookAtOnlyY(engine::Transform& origin, engine::Vector3 lookAtTarget,
                            engine::Vector3 axis) {
    origin.LookAt(SetY(lookAtTarget, origin.position().y), axis);
}

void MathSugar::FailEmpty(const char* operation) {
    throw GameError(std::string(operation) + " needs a collection that is not empty!");
}

}  // namespace Velk::Utilities
