/*
 * Places the camera so that the follow target appears at a chosen distance and screen position.
 * Apply asks DesiredPosition for the undamped spot, using the rotation the context holds at that
 * moment, then either jumps there or closes part of the gap. It changes only the context's
 * position; the rotation is read, not written.
 */
#include "engine/vcam/FramingBody.h"

#include <cmath>

#include "engine/scene/Transform.h"
#include "engine/vcam/Damping.h"
#include "engine/vcam/VirtualCamera.h"

namespace engine {

Vector3 FramingBody::DesiredPosition(const VirtualCamera& camera, Quaternion rotation,
                                     const CameraUpdate& update) const {
    const Transform& target = *camera.Follow();
    const Vector3 framed = target.position() + target.rotation() * trackedObjectOffset_;
    // Half the view's height at the framed point's depth: 60 degrees at distance 10 gives tan(30°)
    // * 10, about 5.77 units.
    const float halfHeight =
        update.orthographic ? camera.OrthographicSize()
                            : std::tan(glm::radians(camera.FieldOfView()) * 0.5f) * cameraDistance_;
    const float halfWidth = halfHeight * update.aspect;
    // The framed point as the camera must see it: ahead by the distance, off-centre by the
    // screen position.
    const Vector3 seen{(screenX_ * 2.0f - 1.0f) * halfWidth, (screenY_ * 2.0f - 1.0f) * halfHeight,
                       cameraDistance_};
    // Solves for the position that sees the point at `seen`: screenX 0.75 with a half width of 8
    // puts it 4 units along camera x, so the camera moves 4 the other way.
    return framed - rotation * seen;
}

void FramingBody::Apply(CameraBodyContext& context) {
    if (context.camera.Follow() == nullptr) {
        return;
    }
    const Vector3 desired = DesiredPosition(context.camera, context.rotation, context.update);
    if (!context.continuing) {
        context.position = desired;
        return;
    }
    const float dt = context.update.deltaTime;
    const Quaternion toCamera = glm::inverse(context.rotation);
    // Taken into camera axes so that each damping component acts on its own view direction, then
    // turned back to world axes below.
    Vector3 gap = toCamera * (desired - context.position);
    gap.x *= DampFraction(damping_.x, dt);
    gap.y *= DampFraction(damping_.y, dt);
    gap.z *= DampFraction(damping_.z, dt);
    context.position += context.rotation * gap;
}

void FramingBody::Reflect(TypeBuilder<FramingBody>& type) {
    type.Field("cameraDistance", &FramingBody::cameraDistance_, 10.0f)
        .Field("trackedObjectOffset", &FramingBody::trackedObjectOffset_, Vector3(0.0f))
        .Field("screenX", &FramingBody::screenX_, 0.5f)
        .Field("screenY", &FramingBody::screenY_, 0.5f)
        .Field("damping", &FramingBody::damping_, Vector3(1.0f))
        .Operation("SetCameraDistance", &FramingBody::SetCameraDistance);
}

}  // namespace engine
