// What a virtual camera shows in one frame: a world pose and a lens. Plain values, copied freely;
// brains blend two of them and write the result to the real camera.
#pragma once

#include "engine/math/Math.h"

namespace engine {

struct CameraLens {
    float fieldOfView = 60.0f;      // vertical, degrees (perspective cameras)
    float orthographicSize = 5.0f;  // half the view's height in world units (orthographic ones)
};

struct CameraState {
    Vector3 position{0.0f};
    Quaternion rotation = kIdentityRotation;
    CameraLens lens;
};

// `weight` 0 gives `from`, 1 gives `to`; positions and lenses move linearly, the rotation along
// the shorter arc.
CameraState Interpolate(const CameraState& from, const CameraState& to, float weight);

}  // namespace engine
