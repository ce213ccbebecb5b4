// A body moved by the physics world: dynamic (gravity, forces, contacts) or kinematic (moved by
// code, pushing dynamic bodies out of its way). Its shape is every collider on its object and
// below it that no nearer Rigidbody claims. It joins the world while active and enabled; the
// values set while it is out of the world are kept and used when it joins.
//
// Poses: a dynamic body writes its pose to its transform after every step; moving the transform
// by code teleports the body at the next step (velocity kept). A kinematic body follows its
// transform, or MovePosition/MoveRotation, smoothly over the next step.
#pragma once

#include "engine/math/Math.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/RigidbodyConstraints.h"
#include "engine/scene/Component.h"
#include "engine/scene/Reflection.h"

namespace engine {

class PhysicsWorld;

namespace physics_detail {
struct BodyRecord;
struct WorldState;
}  // namespace physics_detail

class Rigidbody final : public Component {
    DELVE_TYPE(Rigidbody)
public:
    float mass() const { return mass_; }
    // Masses at or below zero are refused (logged).
    void SetMass(float mass);
    // Linear damping: the velocity loses drag × step of itself every step.
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float angularDrag);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool useGravity);
    bool isKinematic() const { return isKinematic_; }
    // A body switched from kinematic to dynamic starts at rest (a kinematic body reports the
    // velocity of its moves, which is not handed on). A kinematic body without solid colliders
    // stays out of the simulation and reports no velocity.
    void SetIsKinematic(bool isKinematic);
    RigidbodyConstraints constraints() const { return constraints_; }
    void SetConstraints(RigidbodyConstraints constraints);

    Vector3 velocity() const;
    void SetVelocity(Vector3 velocity);
    // Radians per second about each world axis.
    Vector3 angularVelocity() const;
    void SetAngularVelocity(Vector3 angularVelocity);
    // The velocity of the body at a point of the world (linear plus the turn about the centre).
    Vector3 GetPointVelocity(Vector3 worldPoint) const;
    Vector3 worldCenterOfMass() const;

    Vector3 position() const;
    Quaternion rotation() const;
    // Teleports the body (and its transform) at once.
    void SetPosition(Vector3 position);
    void SetRotation(Quaternion rotation);
    // A kinematic body travels to the pose during the next step, pushing what is in its way; a
    // dynamic body is teleported there.
    void MovePosition(Vector3 position);
    void MoveRotation(Quaternion rotation);

    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode = ForceMode::Force);
    // A blast at `explosionPosition`: the body's point nearest to the blast receives `force`
    // scaled by 1 - distance / radius, pointing away from the blast; a body further than
    // `radius` gets nothing (a radius of 0 or less means no falloff). The direction is taken from
    // a point `upwardsModifier` below the blast, which lifts bodies.
    void AddExplosionForce(float force, Vector3 explosionPosition, float radius,
                           float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);
    // The point of the body's colliders nearest to `worldPoint` (its centre of mass when it has
    // none).
    Vector3 ClosestPointOnColliders(Vector3 worldPoint) const;

    bool IsSleeping() const;
    void Sleep();
    void WakeUp();
    bool IsInWorld() const { return record_ != nullptr; }

    static void Reflect(TypeBuilder<Rigidbody>& type) {
        type.Field("mass", &Rigidbody::mass_, 1.0f)
            .Field("drag", &Rigidbody::drag_, 0.0f)
            .Field("angularDrag", &Rigidbody::angularDrag_, 0.05f)
            .Field("useGravity", &Rigidbody::useGravity_, true)
            .Field("isKinematic", &Rigidbody::isKinematic_, false)
            .Field("constraints", &Rigidbody::constraints_, RigidbodyConstraints::None);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend struct physics_detail::WorldState;

    void ApplySettings();

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    // Kept while the body is out of the world, handed to it when it joins.
    Vector3 velocity_{0.0f};
    Vector3 angularVelocity_{0.0f};
    physics_detail::BodyRecord* record_ = nullptr;
};

}  // namespace engine
