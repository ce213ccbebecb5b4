// A joint that turns about its axis only, like an elbow or a knee.
#pragma once

#include "engine/physics/Joint.h"

namespace engine {

// Turns about `axis` only, between `minAngle` and `maxAngle` degrees when `useLimits` is set.
class HingeJoint final : public Joint {
    DELVE_TYPE(HingeJoint)
public:
    bool useLimits = false;
    float minAngle = -45.0f;
    float maxAngle = 45.0f;

    static void Reflect(TypeBuilder<HingeJoint>& type) {
        type.Base<Joint>()
            .Field("useLimits", &HingeJoint::useLimits, false)
            .Field("minAngle", &HingeJoint::minAngle, -45.0f)
            .Field("maxAngle", &HingeJoint::maxAngle, 45.0f);
    }
};

}  // namespace engine
