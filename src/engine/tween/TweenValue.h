// The kinds of value a tween drives, packed into four floats so that one pool slot holds any of
// them. Int values travel as floats and are rounded (halves to even) when they are written.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <concepts>
#include <cstdint>

#include "engine/math/Math.h"

namespace engine {

enum class TweenValueType : std::uint8_t {
    Float,
    Int,
    Vector2,
    Vector3,
    Vector4,
    Color,
    Quaternion
};

using TweenValue = std::array<float, 4>;

// Number of packed floats that carry the value (a quaternion is interpolated as a whole).
constexpr int ComponentCount(TweenValueType type) {
    switch (type) {
        case TweenValueType::Float:
        case TweenValueType::Int:
            return 1;
        case TweenValueType::Vector2:
            return 2;
        case TweenValueType::Vector3:
            return 3;
        case TweenValueType::Vector4:
        case TweenValueType::Color:
        case TweenValueType::Quaternion:
            return 4;
    }
    return 4;
}

template <class T>
struct TweenValueTraits;

template <>
struct TweenValueTraits<float> {
    static constexpr TweenValueType kType = TweenValueType::Float;
    static TweenValue Pack(float v) { return {v, 0.0f, 0.0f, 0.0f}; }
    static float Unpack(const TweenValue& v) { return v[0]; }
};

template <>
struct TweenValueTraits<int> {
    static constexpr TweenValueType kType = TweenValueType::Int;
    static TweenValue Pack(int v) { return {static_cast<float>(v), 0.0f, 0.0f, 0.0f}; }
    // Clamped first: converting a float beyond the int range would be undefined.
    static int Unpack(const TweenValue& v) {
        const double rounded = std::nearbyint(static_cast<double>(v[0]));
        if (std::isnan(rounded)) {
            return 0;
        }
        return static_cast<int>(std::clamp(rounded, -2147483648.0, 2147483647.0));
    }
};

template <>
struct TweenValueTraits<Vector2> {
    static constexpr TweenValueType kType = TweenValueType::Vector2;
    static TweenValue Pack(Vector2 v) { return {v.x, v.y, 0.0f, 0.0f}; }
    static Vector2 Unpack(const TweenValue& v) { return {v[0], v[1]}; }
};

template <>
struct TweenValueTraits<Vector3> {
    static constexpr TweenValueType kType = TweenValueType::Vector3;
    static TweenValue Pack(Vector3 v) { return {v.x, v.y, v.z, 0.0f}; }
    static Vector3 Unpack(const TweenValue& v) { return {v[0], v[1], v[2]}; }
};

template <>
struct TweenValueTraits<Vector4> {
    static constexpr TweenValueType kType = TweenValueType::Vector4;
    static TweenValue Pack(Vector4 v) { return {v.x, v.y, v.z, v.w}; }
    static Vector4 Unpack(const TweenValue& v) { return {v[0], v[1], v[2], v[3]}; }
};

template <>
struct TweenValueTraits<Color> {
    static constexpr TweenValueType kType = TweenValueType::Color;
    static TweenValue Pack(Color c) { return {c.r, c.g, c.b, c.a}; }
    static Color Unpack(const TweenValue& v) { return {v[0], v[1], v[2], v[3]}; }
};

template <>
struct TweenValueTraits<Quaternion> {
    static constexpr TweenValueType kType = TweenValueType::Quaternion;
    static TweenValue Pack(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
    static Quaternion Unpack(const TweenValue& v) { return Quaternion(v[3], v[0], v[1], v[2]); }
};

template <class T>
concept TweenableValue = requires(const T& value, const TweenValue& packed) {
    { TweenValueTraits<T>::kType } -> std::convertible_to<TweenValueType>;
    { TweenValueTraits<T>::Pack(value) } -> std::same_as<TweenValue>;
    { TweenValueTraits<T>::Unpack(packed) } -> std::same_as<T>;
};

}  // namespace engine
