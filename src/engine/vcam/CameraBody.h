// Base of the parts on a virtual camera's object that drive it: a body moves the camera
// (Position), aims it (Rotation) or shakes what it shows (Shake). The VirtualCamera runs its
// enabled bodies once a frame while a brain shows it, stage by stage, in their order on the object.
#pragma once

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class VirtualCamera;

enum class CameraBodyStage { Position, Rotation, Shake };

// How the brain is filming this frame.
struct CameraUpdate {
    float deltaTime = 0.0f;  // seconds on the brain's clock
    float aspect = 1.0f;     // width over height of the real camera's view
    bool orthographic = false;
};

// The pose being built for one frame. `position` and `rotation` start as the camera's transform
// and are written back to it afterwards; the shake is added on top of what is shown only, so it
// never drifts into the camera's own pose.
struct CameraBodyContext {
    const VirtualCamera& camera;
    CameraUpdate update;
    // The camera was also updated last frame, so damping may go on from the pose it had; false
    // on the first frame it is shown, when bodies place it at once.
    bool continuing = false;
    Vector3 position{0.0f};
    Quaternion rotation = kIdentityRotation;
    Vector3 shakePosition{0.0f};                   // world units
    Quaternion shakeRotation = kIdentityRotation;  // turned in the camera's own axes
};

class CameraBody : public Component {
public:
    virtual CameraBodyStage stage() const = 0;
    virtual void Apply(CameraBodyContext& context) = 0;
};

}  // namespace engine
