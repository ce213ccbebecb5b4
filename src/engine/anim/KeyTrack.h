// One property of one bone keyed over a clip's time: positions and scales as vectors, rotations
// as quaternions (written in content as Euler degrees). Exact at keys, linear between them
// (rotations along the shorter arc), held flat before the first key and after the last. Plain
// value types owned by their clip.
#pragma once

#include <algorithm>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/FieldTraits.h"

namespace engine {

template <class Value>
struct TrackKey {
    float time = 0.0f;
    Value value{};
};

inline Vector3 Interpolate(const Vector3& from, const Vector3& to, float t) {
    return from + (to - from) * t;
}
Quaternion Interpolate(const Quaternion& from, const Quaternion& to, float t);

template <class Value>
class KeyTrack {
public:
    using Key = TrackKey<Value>;

    KeyTrack() = default;
    // Keys in time order; two keys of the same time make a jump there.
    explicit KeyTrack(std::vector<Key> keys) : keys_(std::move(keys)) {}

    bool empty() const { return keys_.empty(); }
    const std::vector<Key>& keys() const { return keys_; }
    float lastTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }

    // Callers check empty() first: a track without keys has no value.
    Value Sample(float time) const {
        const auto after = std::upper_bound(keys_.begin(), keys_.end(), time,
                                            [](float t, const Key& key) { return t < key.time; });
        if (after == keys_.begin()) {
            return keys_.front().value;
        }
        if (after == keys_.end()) {
            return keys_.back().value;
        }
        const Key& before = *(after - 1);
        const float span = after->time - before.time;
        return Interpolate(before.value, after->value, (time - before.time) / span);
    }

private:
    std::vector<Key> keys_;
};

using VectorTrack = KeyTrack<Vector3>;
using RotationTrack = KeyTrack<Quaternion>;

namespace detail {
// Reads [[time, x, y, z], ...] with times from 0 in order; rotations as Euler degrees.
void DecodeTrackKeys(const nlohmann::json& value, std::vector<TrackKey<Vector3>>& out,
                     DecodeContext& context);
}  // namespace detail

template <>
struct FieldTraits<VectorTrack> : PlainCopy<VectorTrack> {
    static void Decode(const nlohmann::json& value, VectorTrack& out, DecodeContext& context) {
        std::vector<TrackKey<Vector3>> keys;
        detail::DecodeTrackKeys(value, keys, context);
        out = VectorTrack(std::move(keys));
    }
};

template <>
struct FieldTraits<RotationTrack> : PlainCopy<RotationTrack> {
    static void Decode(const nlohmann::json& value, RotationTrack& out, DecodeContext& context);
};

}  // namespace engine
