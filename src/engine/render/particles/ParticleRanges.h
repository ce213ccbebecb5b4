// Designer values that are either fixed or drawn anew for each particle: a number or a [min, max]
// range, a whole count or a range of counts, a colour or a random blend between two. Plain values;
// the draws take their randomness from the caller's Random.
#pragma once

#include <nlohmann/json.hpp>

#include "engine/math/Math.h"
#include "engine/scene/FieldTraits.h"

namespace engine {

class Random;

// Content: `2.5` or `[1, 4]` (both ends included, in either order).
struct FloatRange {
    float min = 0.0f;
    float max = 0.0f;

    constexpr FloatRange() = default;
    constexpr FloatRange(float value) : min(value), max(value) {}  // a constant converts implicitly
    constexpr FloatRange(float low, float high) : min(low), max(high) {}

    bool IsConstant() const { return min == max; }
    // A constant draws nothing, so making one value random leaves the others' draws unchanged.
    float Draw(Random& random) const;

    friend bool operator==(const FloatRange&, const FloatRange&) = default;
};

// Content: `10` or `[5, 15]`, whole numbers of 0 or more, both ends included.
struct CountRange {
    int min = 0;
    int max = 0;

    constexpr CountRange() = default;
    constexpr CountRange(int value) : min(value), max(value) {}  // a constant converts implicitly
    constexpr CountRange(int low, int high) : min(low), max(high) {}

    int Draw(Random& random) const;

    friend bool operator==(const CountRange&, const CountRange&) = default;
};

// Content: one colour in any colour form, or two colours `["#FF0000", [1, 1, 0]]`; a particle
// then gets a random blend between them (every channel with the same weight).
struct ColorRange {
    Color min{1.0f, 1.0f, 1.0f, 1.0f};
    Color max{1.0f, 1.0f, 1.0f, 1.0f};

    ColorRange() = default;
    ColorRange(Color value) : min(value), max(value) {}  // a constant converts implicitly
    ColorRange(Color low, Color high) : min(low), max(high) {}

    Color Draw(Random& random) const;

    friend bool operator==(const ColorRange&, const ColorRange&) = default;
};

template <>
struct FieldTraits<FloatRange> : PlainCopy<FloatRange> {
    static void Decode(const nlohmann::json& value, FloatRange& out, DecodeContext& context);
};
template <>
struct FieldTraits<CountRange> : PlainCopy<CountRange> {
    static void Decode(const nlohmann::json& value, CountRange& out, DecodeContext& context);
};
template <>
struct FieldTraits<ColorRange> : PlainCopy<ColorRange> {
    static void Decode(const nlohmann::json& value, ColorRange& out, DecodeContext& context);
};

}  // namespace engine
