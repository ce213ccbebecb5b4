/*
 * Turns the camera towards its look-at target, working from the position already in the context,
 * so a position body must have run first for the aim to match this frame's place.
 */
#include "engine/vcam/LookAtBody.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/scene/Transform.h"
#include "engine/vcam/Damping.h"
#include "engine/vcam/VirtualCamera.h"

namespace engine {

void LookAtBody::Apply(CameraBodyContext& context) {
    const Transform* target = context.camera.LookAt();
    if (target == nullptr) {
        return;
    }
    const Vector3 aim = target->position() + target->rotation() * offset_ - context.position;
    // Standing on the point leaves no direction to look in: keep the last one.
    if (glm::dot(aim, aim) < 1e-10f) {
        return;
    }
    const Quaternion desired = LookRotation(aim, kUp);
    // A camera not continuing from the previous frame snaps; otherwise, with 1 second of damping,
    // a half-second step turns 90% of the way.
    context.rotation =
        context.continuing
            ? glm::normalize(glm::slerp(context.rotation, desired,
                                        DampFraction(damping_, context.update.deltaTime)))
            : desired;
}

void LookAtBody::Reflect(TypeBuilder<LookAtBody>& type) {
    type.Field("offset", &LookAtBody::offset_, Vector3(0.0f))
        .Field("damping", &LookAtBody::damping_, 0.0f);
}

}  // namespace engine
