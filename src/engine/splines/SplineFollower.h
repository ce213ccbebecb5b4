// Moves its object along a spline: while enabled it travels at `followSpeed` units per second
// (turning along the path when asked); SetPercent places it at a fraction of the spline at once,
// enabled or not. The spline is only referenced.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Reflection.h"
#include "engine/splines/Spline.h"

namespace engine {

class SplineFollower : public Component {
    DELVE_TYPE(SplineFollower)
public:
    Ref<Spline> spline;
    float percent = 0.0f;
    float followSpeed = 1.0f;  // units per second; negative travels back
    bool followRotation = true;
    bool loop = false;  // start over at the end instead of stopping there

    static void Reflect(TypeBuilder<SplineFollower>& type) {
        type.Field("spline", &SplineFollower::spline)
            .Field("percent", &SplineFollower::percent, 0.0f)
            .Field("followSpeed", &SplineFollower::followSpeed, 1.0f)
            .Field("followRotation", &SplineFollower::followRotation, true)
            .Field("loop", &SplineFollower::loop, false);
    }

    void SetPercent(float value);
    // Raised once each time the follower arrives at an end of an open spline.
    Event<>& EndReached() { return endReached_; }

protected:
    void Update() override;

private:
    void Apply(const SplineSample& sample);

    Event<> endReached_;
    bool atEnd_ = false;
};

}  // namespace engine
