// What a collision listener is told about a contact between one of its colliders and another.
// "This" is the listener's side, "other" the side it touched.
#pragma once

#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Ref.h"

namespace engine {

class Collider;
class Rigidbody;

struct ContactPoint {
    Vector3 point{0.0f};      // half-way between the two surfaces
    Vector3 normal{0.0f};     // from the other collider towards this one
    float separation = 0.0f;  // negative while the two overlap
    Ref<Collider> thisCollider;
    Ref<Collider> otherCollider;
};

struct Collision {
    Ref<Collider> collider;    // the other collider
    Ref<Rigidbody> rigidbody;  // the other collider's body; null when it is static
    // Velocity of this side's body minus the other's, as they met (before the contact was solved).
    Vector3 relativeVelocity{0.0f};
    std::vector<ContactPoint> contacts;  // empty when the contact ends
};

}  // namespace engine
