// What a ray or sphere cast reports. The hit holds handles, so a stored hit never points at a
// collider that has died since: its collider reads null then.
#pragma once

#include "engine/math/Math.h"
#include "engine/scene/Ref.h"

namespace engine {

class Collider;
class Rigidbody;

// Whether a query reports trigger colliders; UseGlobal follows PhysicsWorld::queriesHitTriggers.
enum class QueryTriggers {
    UseGlobal,
    Ignore,
    Collide,
};

struct RaycastHit {
    Vector3 point{0.0f};
    Vector3 normal{0.0f};  // of the surface hit, pointing back towards the ray
    float distance = 0.0f;
    Ref<Collider> collider;
    Ref<Rigidbody> rigidbody;  // the body the collider belongs to; null for a static collider
};

}  // namespace engine
