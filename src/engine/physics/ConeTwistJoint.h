// A ball joint with a cone of swing and a limited twist, like a shoulder, a hip or a neck.
#pragma once

#include "engine/physics/Joint.h"

namespace engine {

// A ball joint whose connected body may swing inside a cone around `axis` (`swing1Limit` degrees
// about `swingAxis`, `swing2Limit` about the axis perpendicular to both) and twist about `axis`
// by up to `twistLimit` degrees either way.
class ConeTwistJoint final : public Joint {
    DELVE_TYPE(ConeTwistJoint)
public:
    Vector3 swingAxis{0.0f, 1.0f, 0.0f};
    float swing1Limit = 45.0f;
    float swing2Limit = 45.0f;
    float twistLimit = 20.0f;

    static void Reflect(TypeBuilder<ConeTwistJoint>& type) {
        type.Base<Joint>()
            .Field("swingAxis", &ConeTwistJoint::swingAxis, Vector3(0.0f, 1.0f, 0.0f))
            .Field("swing1Limit", &ConeTwistJoint::swing1Limit, 45.0f)
            .Field("swing2Limit", &ConeTwistJoint::swing2Limit, 45.0f)
            .Field("twistLimit", &ConeTwistJoint::twistLimit, 20.0f);
    }
};

}  // namespace engine
