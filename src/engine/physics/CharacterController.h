// A capsule that walks: Move slides it along walls, climbs steps up to `stepOffset` and slopes up
// to `slopeLimit` degrees, and keeps it on the ground it walks over. It is not pushed by physics;
// triggers, queries and bodies see it as a kinematic capsule. Do not put a Rigidbody on its
// object.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

enum class CollisionFlags {
    None = 0,
    Sides = 1,
    Above = 2,
    Below = 4,
};

class CharacterController final : public Collider {
    DELVE_TYPE(CharacterController)
public:
    float radius = 0.5f;
    float height = 2.0f;
    float slopeLimit = 45.0f;
    float stepOffset = 0.3f;
    // Gap kept between the capsule and what it touches.
    float skinWidth = 0.02f;
    // Shorter moves are ignored.
    float minMoveDistance = 0.0f;

    // Moves by `displacement` (world units) at once, stopped and deflected by solid colliders.
    // Returns which sides touched something.
    CollisionFlags Move(Vector3 displacement);
    // Moves with `speed` (units per second, its y ignored) for this frame's delta time, falling
    // with gravity while not grounded. Returns isGrounded.
    bool SimpleMove(Vector3 speed);

    bool isGrounded() const { return grounded_; }
    // The velocity of the last move.
    Vector3 velocity() const { return velocity_; }
    CollisionFlags collisionFlags() const { return flags_; }

    static void Reflect(TypeBuilder<CharacterController>& type) {
        type.Base<Collider>()
            .Field("radius", &CharacterController::radius, 0.5f)
            .Field("height", &CharacterController::height, 2.0f)
            .Field("slopeLimit", &CharacterController::slopeLimit, 45.0f)
            .Field("stepOffset", &CharacterController::stepOffset, 0.3f)
            .Field("skinWidth", &CharacterController::skinWidth, 0.02f)
            .Field("minMoveDistance", &CharacterController::minMoveDistance, 0.0f);
    }

protected:
    ColliderGeometry LocalGeometry() const override;

private:
    bool grounded_ = false;
    float fallSpeed_ = 0.0f;
    Vector3 velocity_{0.0f};
    CollisionFlags flags_ = CollisionFlags::None;
};

}  // namespace engine
