/*
 * Moves a capsule by sweeping it through the physics world and writing the reached position back
 * to the transform, the collider's record and its collision object. SimpleMove turns a speed and
 * its own falling speed into one displacement and hands it to Move, which decides whether the
 * capsule is grounded. That result steers the vertical part of the next SimpleMove, so the two
 * share state from frame to frame.
 */
#include "engine/physics/CharacterController.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/WorldState.h"
#include "engine/time/Time.h"

namespace engine {

ColliderGeometry CharacterController::LocalGeometry() const {
    ColliderGeometry geometry;
    geometry.kind = ColliderGeometry::Kind::Capsule;
    geometry.radius = std::abs(radius);
    geometry.height = std::abs(height);
    geometry.axis = 1;
    return geometry;
}

CollisionFlags CharacterController::Move(Vector3 displacement) {
    const Vector3 before = transform().position();
    const float seconds = Time::HasInstance() ? Time::Instance().deltaTime() : 0.0f;
    // A move that is too short keeps the grounded state and flags of the previous move and clears
    // only the velocity. With the default minimum of 0 no move is skipped, not even a zero one.
    if (glm::length(displacement) < minMoveDistance) {
        velocity_ = Vector3(0.0f);
        return flags_;
    }
    physics_detail::ColliderRecord* own = record();
    if (own != nullptr) {
        own->owner->PlacePending();
    }
    if (own == nullptr || own->shape == nullptr) {
        transform().SetPosition(before + displacement);  // out of the world: nothing stops it
        grounded_ = false;
        flags_ = CollisionFlags::None;
    } else {
        bool grounded = false;
        int flags = 0;
        const Vector3 reached =
            own->owner->SweepController(*own, displacement, slopeLimit, stepOffset,
                                        std::max(skinWidth, 1e-4f), grounded, flags);
        transform().SetPosition(reached);
        // The record, the collision object and its bounding box take the new pose here, so a query
        // made before the next physics step meets the capsule where it now stands.
        own->lastWorld = transform().localToWorldMatrix();
        own->object->setWorldTransform(own->owner->ShapePose(*own));
        own->owner->world.updateSingleAabb(own->object.get());
        grounded_ = grounded;
        flags_ = static_cast<CollisionFlags>(flags);
    }
    // Measured from the distance really covered: a move of 1 unit stopped after 0.25 in 0.1
    // seconds gives 2.5 units per second. A zero delta time gives zero instead of a division by
    // zero.
    velocity_ = seconds > 0.0f ? (transform().position() - before) / seconds : Vector3(0.0f);
    return flags_;
}

bool CharacterController::SimpleMove(Vector3 speed) {
    const float seconds = Time::HasInstance() ? Time::Instance().deltaTime() : 0.0f;
    const float gravity =
        PhysicsWorld::HasInstance() ? PhysicsWorld::Instance().gravity().y : -9.81f;
    // Falling speed builds up only in the air. With gravity -9.81 and 0.02 seconds, the first
    // airborne frame gives -0.196 units per second and a drop of about 0.004 units.
    fallSpeed_ = grounded_ ? 0.0f : fallSpeed_ + gravity * seconds;
    // On the ground it presses down by one step's worth of gravity, which keeps it grounded; the
    // move itself keeps it on slopes going down.
    const float vertical = grounded_ ? gravity * seconds * seconds : fallSpeed_ * seconds;
    Move(Vector3(speed.x * seconds, vertical, speed.z * seconds));
    if (grounded_) {
        fallSpeed_ = 0.0f;
    }
    return grounded_;
}

}  // namespace engine
