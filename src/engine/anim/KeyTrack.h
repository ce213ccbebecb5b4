// One property of one bone keyed over a clip's time: positions and scales as vectors, rotations
// as quaternions (written in content as Euler degrees). Exact at keys, linear between them
// (rotations along the shorter arc), held flat before the first key and after the last. Plain
// value types owned by their clip.
#pragma once

#include <algorithm>
#include <nlohmann/json.hpp>
#include <type_traits>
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

// The blend from one rotation to another, less the weight: the far end taken the shorter way
// round and the angle between them. A track works it out once per pair of keys, so a sample only
// weighs the two ends, with the very numbers a blend from scratch uses.
struct RotationArc {
    Quaternion to = kIdentityRotation;
    float angle = 0.0f;
    float sinAngle = 0.0f;
    // The ends are so close that a plain mix stands in for the arc.
    bool straight = true;
};
RotationArc ArcBetween(const Quaternion& from, const Quaternion& to);
Quaternion Interpolate(const Quaternion& from, const RotationArc& arc, float t);

template <class Value>
class KeyTrack {
public:
    using Key = TrackKey<Value>;

    KeyTrack() = default;
    // Keys in time order; two keys of the same time make a jump there.
    explicit KeyTrack(std::vector<Key> keys) : keys_(std::move(keys)) {
        if (keys_.size() > 1 && keys_.back().time > keys_.front().time) {
            keysPerSecond_ =
                static_cast<float>(keys_.size() - 1) / (keys_.back().time - keys_.front().time);
        }
        if constexpr (std::is_same_v<Value, Quaternion>) {
            for (std::size_t i = 1; i < keys_.size(); ++i) {
                arcs_.push_back(ArcBetween(keys_[i - 1].value, keys_[i].value));
            }
        }
    }

    bool empty() const { return keys_.empty(); }
    const std::vector<Key>& keys() const { return keys_; }
    float lastTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }

    // Callers check empty() first: a track without keys has no value.
    Value Sample(float time) const {
        const std::size_t after = KeyAfter(time);
        if (after == 0) {
            return keys_.front().value;
        }
        if (after == keys_.size()) {
            return keys_.back().value;
        }
        const Key& before = keys_[after - 1];
        const float t = (time - before.time) / (keys_[after].time - before.time);
        if constexpr (std::is_same_v<Value, Quaternion>) {
            return Interpolate(before.value, arcs_[after - 1], t);
        } else {
            return Interpolate(before.value, keys_[after].value, t);
        }
    }

private:
    // How far a guess may be stepped before the keys are searched instead.
    static constexpr int kMostSteps = 3;

    // The index of the first key later than `time` (the size when there is none). Clips are
    // keyed at a steady rate, so the rate puts the time next to its key and a step or two
    // settles it; keys far from even are searched for.
    std::size_t KeyAfter(float time) const {
        const std::size_t count = keys_.size();
        const float guess = (time - keys_.front().time) * keysPerSecond_;
        if (guess >= 0.0f && guess < static_cast<float>(count)) {
            std::size_t after = std::min(static_cast<std::size_t>(guess) + 1, count);
            for (int step = 0; step < kMostSteps; ++step) {
                if (after > 0 && keys_[after - 1].time > time) {
                    --after;
                } else if (after < count && keys_[after].time <= time) {
                    ++after;
                } else {
                    return after;
                }
            }
        }
        const auto found = std::upper_bound(keys_.begin(), keys_.end(), time,
                                            [](float t, const Key& key) { return t < key.time; });
        return static_cast<std::size_t>(found - keys_.begin());
    }

    std::vector<Key> keys_;
    float keysPerSecond_ = 0.0f;
    // Rotation tracks only: arcs_[i] runs from key i to key i + 1.
    std::vector<RotationArc> arcs_;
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
