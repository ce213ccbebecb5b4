/*
 * Draws random start values from number, count and colour ranges, and decodes those ranges from
 * JSON. In content each range is either one value, which becomes a constant range, or a pair of
 * values. Draw on a range with equal ends returns that value without using the random generator.
 */
#include "engine/render/particles/ParticleRanges.h"

#include <algorithm>

#include "engine/time/Random.h"

namespace engine {

float FloatRange::Draw(Random& random) const {
    return IsConstant() ? min : random.Range(min, max);
}

int CountRange::Draw(Random& random) const {
    const int low = std::min(min, max);
    const int high = std::max(min, max);
    // The ends may come in either order. Range is given high + 1 so that high itself can be drawn:
    // 4 and 2 become Range(2, 5), for 2, 3 or 4.
    return low == high ? low : random.Range(low, high + 1);
}

Color ColorRange::Draw(Random& random) const {
    if (min == max) {
        return min;
    }
    // One t for all four channels keeps the result on the straight line between the two colours:
    // black to white gives only greys.
    const float t = random.value();
    return {min.r + (max.r - min.r) * t, min.g + (max.g - min.g) * t, min.b + (max.b - min.b) * t,
            min.a + (max.a - min.a) * t};
}

void FieldTraits<FloatRange>::Decode(const nlohmann::json& value, FloatRange& out,
                                     DecodeContext& context) {
    if (value.is_number()) {
        float constant = 0.0f;
        FieldTraits<float>::Decode(value, constant, context);
        out = FloatRange(constant);
        return;
    }
    if (!value.is_array() || value.size() != 2) {
        context.Fail("a number or a [min, max] range", value);
    }
    // Writes two floats starting at min, so max must stay declared directly after min.
    DecodeFloats(value, &out.min, 2, context);
}

namespace {

void DecodeCount(const nlohmann::json& value, int& out, DecodeContext& context) {
    FieldTraits<int>::Decode(value, out, context);
    // Applies to a constant and to both ends of a range; their order is not checked, since Draw
    // sorts them.
    if (out < 0) {
        context.Fail("a count of 0 or more", value);
    }
}

}  // namespace

void FieldTraits<CountRange>::Decode(const nlohmann::json& value, CountRange& out,
                                     DecodeContext& context) {
    if (value.is_number()) {
        int constant = 0;
        DecodeCount(value, constant, context);
        out = CountRange(constant);
        return;
    }
    if (!value.is_array() || value.size() != 2) {
        context.Fail("a whole number or a [min, max] range of whole numbers", value);
    }
    for (std::size_t i = 0; i < 2; ++i) {
        DecodePath path(context, i);
        DecodeCount(value[i], i == 0 ? out.min : out.max, context);
    }
}

void FieldTraits<ColorRange>::Decode(const nlohmann::json& value, ColorRange& out,
                                     DecodeContext& context) {
    // Two colours are an array of two arrays or strings; one colour's array holds numbers.
    const bool twoColours =
        value.is_array() && value.size() == 2 && (value[0].is_array() || value[0].is_string());
    // [[1, 0, 0], [0, 0, 1]] is two colours, while [1, 0, 0] is one. Only the first element
    // decides, so a bad second one is left to the colour decoder, under index 1.
    if (!twoColours) {
        Color constant;
        FieldTraits<Color>::Decode(value, constant, context);
        out = ColorRange(constant);
        return;
    }
    for (std::size_t i = 0; i < 2; ++i) {
        DecodePath path(context, i);
        FieldTraits<Color>::Decode(value[i], i == 0 ? out.min : out.max, context);
    }
}

}  // namespace engine
