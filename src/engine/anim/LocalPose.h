// The local position, rotation and scale of one bone: what a clip samples and a fade blends.
#pragma once

#include "engine/math/Math.h"

namespace engine {

struct LocalPose {
    Vector3 position{0.0f};
    Quaternion rotation = kIdentityRotation;
    Vector3 scale{1.0f};
};

// `weight` 0 gives `from`, 1 gives `to`; rotations blend along the shorter arc.
LocalPose Blend(const LocalPose& from, const LocalPose& to, float weight);

}  // namespace engine
