/*
 * Decodes a gradient's JSON object into colour and alpha keys. Decode walks the members and passes
 * each list to its own decoder, and both decoders use KeyValue to check the pair and read its
 * time. DecodePath objects follow the nesting, from member name to key index to element 0 or 1,
 * each living only while its part is decoded.
 */
#include "engine/render/particles/GradientField.h"

#include <utility>
#include <vector>

namespace engine {

namespace {

// One [time, value] pair of a key list.
const nlohmann::json& KeyValue(const nlohmann::json& key, float& time, std::string_view expected,
                               DecodeContext& context) {
    // The indexing below has no check of its own, so it relies on Fail not returning.
    if (!key.is_array() || key.size() != 2) {
        context.Fail(expected, key);
    }
    {
        // The inner block ends this path before the caller opens the one for element 1; otherwise
        // element 1 would be nested under element 0.
        DecodePath path(context, std::size_t{0});
        FieldTraits<float>::Decode(key[0], time, context);
    }
    // Refers into the caller's JSON, so it is valid only as long as that list is.
    return key[1];
}

std::vector<GradientColorKey> DecodeColorKeys(const nlohmann::json& list, DecodeContext& context) {
    constexpr std::string_view kExpected = "a colour key: [time, colour]";
    std::vector<GradientColorKey> keys(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        DecodePath keyPath(context, i);
        const nlohmann::json& colour = KeyValue(list[i], keys[i].time, kExpected, context);
        DecodePath valuePath(context, std::size_t{1});
        FieldTraits<Color>::Decode(colour, keys[i].color, context);
        // An alpha of exactly 1 cannot be told from one that was left out, so it is accepted.
        if (keys[i].color.a != 1.0f) {
            context.FailMessage("a colour key has no alpha of its own: give opacity in alphaKeys");
        }
    }
    return keys;
}

std::vector<GradientAlphaKey> DecodeAlphaKeys(const nlohmann::json& list, DecodeContext& context) {
    constexpr std::string_view kExpected = "an alpha key: [time, alpha]";
    std::vector<GradientAlphaKey> keys(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        DecodePath keyPath(context, i);
        const nlohmann::json& alpha = KeyValue(list[i], keys[i].time, kExpected, context);
        DecodePath valuePath(context, std::size_t{1});
        FieldTraits<float>::Decode(alpha, keys[i].alpha, context);
    }
    return keys;
}

}  // namespace

void FieldTraits<Gradient>::Decode(const nlohmann::json& value, Gradient& out,
                                   DecodeContext& context) {
    if (!value.is_object()) {
        context.Fail(
            "a gradient: {\"colorKeys\": [[time, colour], ...], "
            "\"alphaKeys\": [[time, alpha], ...]}",
            value);
    }
    std::vector<GradientColorKey> colorKeys;
    std::vector<GradientAlphaKey> alphaKeys;
    for (const auto& [name, member] : value.items()) {
        DecodePath path(context, name);
        // Checked before the value's type, so an unknown member is reported as unknown whatever it
        // holds.
        if (name != "colorKeys" && name != "alphaKeys") {
            context.FailMessage("a gradient has only the members 'colorKeys' and 'alphaKeys'");
        }
        if (!member.is_array()) {
            context.Fail("an array of keys", member);
        }
        if (name == "colorKeys") {
            colorKeys = DecodeColorKeys(member, context);
        } else {
            alphaKeys = DecodeAlphaKeys(member, context);
        }
    }
    // The constructor sorts the keys, so content may list them in any order. A list that was left
    // out stays empty, and `out` is untouched until everything has been decoded.
    out = Gradient(std::move(colorKeys), std::move(alphaKeys));
}

}  // namespace engine
