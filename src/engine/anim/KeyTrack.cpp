#include "engine/anim/KeyTrack.h"

#include <array>

namespace engine {

Quaternion Interpolate(const Quaternion& from, const Quaternion& to, float t) {
    // glm's slerp turns the far quaternion round, so the blend takes the shorter arc.
    return glm::normalize(glm::slerp(from, to, t));
}

namespace detail {

void DecodeTrackKeys(const nlohmann::json& value, std::vector<TrackKey<Vector3>>& out,
                     DecodeContext& context) {
    if (!value.is_array()) {
        context.Fail("an array of [time, x, y, z] keys", value);
    }
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        DecodePath path(context, i);
        std::array<float, 4> numbers{};
        DecodeFloats(value[i], numbers.data(), numbers.size(), context);
        if (numbers[0] < 0.0f) {
            context.FailMessage("a key's time must not be negative");
        }
        if (!out.empty() && numbers[0] < out.back().time) {
            context.FailMessage("keys must be listed in time order");
        }
        out.push_back({numbers[0], Vector3(numbers[1], numbers[2], numbers[3])});
    }
}

}  // namespace detail

void FieldTraits<RotationTrack>::Decode(const nlohmann::json& value, RotationTrack& out,
                                        DecodeContext& context) {
    std::vector<TrackKey<Vector3>> degrees;
    detail::DecodeTrackKeys(value, degrees, context);
    std::vector<TrackKey<Quaternion>> keys;
    keys.reserve(degrees.size());
    for (const auto& key : degrees) {
        keys.push_back({key.time, Euler(key.value)});
    }
    out = RotationTrack(std::move(keys));
}

}  // namespace engine
