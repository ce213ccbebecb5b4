/*
 * Blends rotations along the shorter arc and reads keyed tracks from JSON. ArcBetween works out
 * what depends on the two ends alone, and Interpolate then only applies the weight. Rotation keys
 * pass through the same reader as vectors and are converted afterwards.
 */
#include "engine/anim/KeyTrack.h"

#include <array>
#include <cmath>

namespace engine {

Quaternion Interpolate(const Quaternion& from, const Quaternion& to, float t) {
    return Interpolate(from, ArcBetween(from, to), t);
}

// The spherical blend, split in two: the far end is turned round when that is shorter, and ends
// closer than a float can tell apart are mixed straight, which keeps the sine off zero.
RotationArc ArcBetween(const Quaternion& from, const Quaternion& to) {
    RotationArc arc;
    arc.to = to;
    float cosAngle = glm::dot(from, to);
    // A quaternion and its negative are the same rotation, so the nearer sign is taken: a dot
    // product of -0.5 becomes 0.5, and the angle drops from 120 to 60 degrees.
    if (cosAngle < 0.0f) {
        arc.to = -to;
        cosAngle = -cosAngle;
    }
    arc.straight = cosAngle > 1.0f - glm::epsilon<float>();
    // A dot product rounded above 1 counts as straight too, so acos never gets it. Straight arcs
    // leave sinAngle at zero, so Interpolate must test the flag before dividing.
    if (!arc.straight) {
        arc.angle = std::acos(cosAngle);
        arc.sinAngle = std::sin(arc.angle);
    }
    return arc;
}

Quaternion Interpolate(const Quaternion& from, const RotationArc& arc, float t) {
    const Quaternion& to = arc.to;
    if (arc.straight) {
        return glm::normalize(Quaternion(glm::mix(from.w, to.w, t), glm::mix(from.x, to.x, t),
                                         glm::mix(from.y, to.y, t), glm::mix(from.z, to.z, t)));
    }
    return glm::normalize((std::sin((1.0f - t) * arc.angle) * from + std::sin(t * arc.angle) * to) /
                          arc.sinAngle);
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
        // Equal times pass, since two keys of one time make a jump; the track's key search relies
        // on the order.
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
        // Converted before the track is built, because its constructor prepares an arc between
        // each pair of neighbouring quaternions.
        keys.push_back({key.time, Euler(key.value)});
    }
    out = RotationTrack(std::move(keys));
}

}  // namespace engine
