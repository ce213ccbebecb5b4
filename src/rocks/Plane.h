// A cutting plane: the points p with dot(normal, p) + distance == 0. A plain value; a point lies
// on the positive side only when that sum is above zero, so a point on the plane is negative.
#pragma once

#include "engine/math/Math.h"

namespace RockTools {

struct Plane {
    engine::Vector3 normal{0.0f, 1.0f, 0.0f};  // unit length
    float distance = 0.0f;

    float SignedDistance(engine::Vector3 point) const { return glm::dot(normal, point) + distance; }
    bool IsOnPositiveSide(engine::Vector3 point) const { return SignedDistance(point) > 0.0f; }
};

}  // namespace RockTools
