// Reads a curve field from content: {"keys": [[time, value, inTangent, outTangent], ...]}.
// Keys may be listed in any order; an object without "keys" is a curve without keys.
#pragma once

#include <array>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

#include "engine/math/AnimationCurve.h"
#include "engine/scene/FieldTraits.h"

namespace engine {

template <>
struct FieldTraits<AnimationCurve> : PlainCopy<AnimationCurve> {
    static void Decode(const nlohmann::json& value, AnimationCurve& out, DecodeContext& context) {
        constexpr const char* kExpected =
            "a curve: {\"keys\": [[time, value, inTangent, outTangent], ...]}";
        if (!value.is_object()) {
            context.Fail(kExpected, value);
        }
        std::vector<Keyframe> keys;
        for (const auto& [name, member] : value.items()) {
            DecodePath path(context, name);
            if (name != "keys") {
                context.FailMessage("a curve has only the member 'keys'");
            }
            if (!member.is_array()) {
                context.Fail("an array of [time, value, inTangent, outTangent] keys", member);
            }
            keys.reserve(member.size());
            for (std::size_t i = 0; i < member.size(); ++i) {
                DecodePath keyPath(context, i);
                std::array<float, 4> numbers{};
                DecodeFloats(member[i], numbers.data(), numbers.size(), context);
                keys.push_back({numbers[0], numbers[1], numbers[2], numbers[3]});
            }
        }
        out = AnimationCurve(std::move(keys));
    }
};

}  // namespace engine
