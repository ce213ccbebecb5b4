// A keyed float curve: keys of time, value and in/out tangents, evaluated as a cubic Hermite
// spline between neighbouring keys and held flat before the first key and after the last.
// A plain value type; copies are independent.
#pragma once

#include <vector>

namespace engine {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    // Slopes (value per unit of time) arriving at and leaving the key.
    float inTangent = 0.0f;
    float outTangent = 0.0f;

    friend bool operator==(const Keyframe&, const Keyframe&) = default;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys may come in any order; they are kept sorted by time (keys of equal time keep their
    // order, making a jump at that time).
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // A straight line from (timeStart, valueStart) to (timeEnd, valueEnd).
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // `value` everywhere, with keys at timeStart and timeEnd.
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);

    // 0 for a curve without keys. A segment whose leaving or arriving tangent is infinite holds
    // the earlier key's value up to the next key (a step).
    float Evaluate(float time) const;

    const std::vector<Keyframe>& keys() const { return keys_; }
    int length() const { return static_cast<int>(keys_.size()); }

    friend bool operator==(const AnimationCurve&, const AnimationCurve&) = default;

private:
    std::vector<Keyframe> keys_;
};

}  // namespace engine
