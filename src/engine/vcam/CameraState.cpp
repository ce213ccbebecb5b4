/*
 * Mixes two camera states field by field into a new one, leaving both inputs untouched.
 */
#include "engine/vcam/CameraState.h"

#include <glm/gtc/quaternion.hpp>

namespace engine {

CameraState Interpolate(const CameraState& from, const CameraState& to, float weight) {
    CameraState blended;
    blended.position = glm::mix(from.position, to.position, weight);
    // Renormalised so that rounding in the slerp cannot leave a quaternion slightly off unit
    // length.
    blended.rotation = glm::normalize(glm::slerp(from.rotation, to.rotation, weight));
    blended.lens.fieldOfView = glm::mix(from.lens.fieldOfView, to.lens.fieldOfView, weight);
    blended.lens.orthographicSize =
        glm::mix(from.lens.orthographicSize, to.lens.orthographicSize, weight);
    return blended;
}

}  // namespace engine
