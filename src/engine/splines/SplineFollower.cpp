/*
 * Advances a follower by turning its stored percent into a distance, adding this frame's travel
 * and reading the spline there. The sample's percent is stored back, so SetPercent and Update
 * continue from each other's result.
 */
#include "engine/splines/SplineFollower.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

namespace engine {

void SplineFollower::SetPercent(float value) {
    const Spline* path = spline.Get();
    if (path == nullptr) {
        return;
    }
    const SplineSample sample = path->Evaluate(value);
    percent = sample.percent;
    Apply(sample);
}

void SplineFollower::Update() {
    const Spline* path = spline.Get();
    if (path == nullptr || path->Length() <= 0.0f) {
        return;
    }
    const float length = path->Length();
    float distance = percent * length + followSpeed * Time::Instance().deltaTime();
    const bool wraps = loop || path->closed;
    if (!wraps) {
        distance = std::clamp(distance, 0.0f, length);
    }
    // Wrapping happens here because an open spline would clamp: at length 10, a step from 9 to 11
    // lands on 1 when looping, otherwise on 10.
    const SplineSample sample = path->EvaluateAtDistance(
        wraps ? distance - length * std::floor(distance / length) : distance);
    percent = sample.percent;
    Apply(sample);
    const bool atEnd = !wraps && followSpeed != 0.0f &&
                       (followSpeed > 0.0f ? distance >= length : distance <= 0.0f);
    // Only the change to being at the end raises the event, so resting there stays silent.
    if (atEnd && !atEnd_) {
        endReached_.Invoke();
    }
    atEnd_ = atEnd;
}

void SplineFollower::Apply(const SplineSample& sample) {
    if (followRotation) {
        transform().SetPositionAndRotation(sample.position, LookRotation(sample.forward));
    } else {
        transform().SetPosition(sample.position);
    }
}

}  // namespace engine
