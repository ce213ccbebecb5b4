/*
 * Stores a body's settings and passes its calls on to Bullet through record_, which is null while
 * the body is outside a PhysicsWorld. Setters write the field first and then push it to the record
 * if there is one, so values set early wait for the join. Forces have no such field and are
 * dropped without a record. OnEnable joins the world and OnDisable leaves it through the record's
 * owner. Calls that change the motion also wake the body, because Bullet does not move sleeping
 * ones.
 */
#include "engine/physics/Rigidbody.h"

#include <limits>

#include "engine/base/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/WorldState.h"

namespace engine {

using physics_detail::ToBullet;
using physics_detail::ToVector;

namespace {

// Vectors shorter than this count as having no direction, which keeps near-zero lengths out of
// glm::normalize.
constexpr float kNoDirection = 1e-6f;

}  // namespace

void Rigidbody::SetMass(float mass) {
    // The negated comparison refuses NaN as well as zero and negative masses.
    if (!(mass > 0.0f)) {
        Log::Error("Rigidbody on '{}': a mass must be above zero, got {}", name(), mass);
        return;
    }
    mass_ = mass;
    ApplySettings();
}

void Rigidbody::SetDrag(float drag) {
    drag_ = drag;
    ApplySettings();
}

void Rigidbody::SetAngularDrag(float angularDrag) {
    angularDrag_ = angularDrag;
    ApplySettings();
}

void Rigidbody::SetUseGravity(bool useGravity) {
    useGravity_ = useGravity;
    ApplySettings();
}

void Rigidbody::SetIsKinematic(bool isKinematic) {
    // Setting the value it already has does nothing, so the settings are reapplied only on a real
    // switch.
    if (isKinematic_ != isKinematic) {
        isKinematic_ = isKinematic;
        ApplySettings();
    }
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
    constraints_ = constraints;
    ApplySettings();
}

void Rigidbody::ApplySettings() {
    if (record_ != nullptr) {
        record_->owner->ApplyBodySettings(*record_);
    }
}

Vector3 Rigidbody::velocity() const {
    return record_ != nullptr ? ToVector(record_->body->getLinearVelocity()) : velocity_;
}

void Rigidbody::SetVelocity(Vector3 velocity) {
    velocity_ = velocity;
    if (record_ != nullptr) {
        // The product is taken axis by axis, so a factor of 0 holds that axis still: with a factor
        // of (1, 0, 1), a velocity of (2, 3, 4) becomes (2, 0, 4). The field velocity_ keeps the
        // full value.
        record_->body->setLinearVelocity(ToBullet(velocity) * record_->body->getLinearFactor());
        // Without this a sleeping body would hold the new velocity but not move.
        record_->body->activate(true);
    }
}

Vector3 Rigidbody::angularVelocity() const {
    return record_ != nullptr ? ToVector(record_->body->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(Vector3 angularVelocity) {
    angularVelocity_ = angularVelocity;
    if (record_ != nullptr) {
        record_->body->setAngularVelocity(ToBullet(angularVelocity) *
                                          record_->body->getAngularFactor());
        record_->body->activate(true);
    }
}

Vector3 Rigidbody::GetPointVelocity(Vector3 worldPoint) const {
    // A body turning at (0, 2, 0) with no linear velocity moves at (0, 0, -6) at a point 3 along x
    // from its centre.
    return velocity() + glm::cross(angularVelocity(), worldPoint - worldCenterOfMass());
}

Vector3 Rigidbody::worldCenterOfMass() const {
    if (record_ != nullptr) {
        // The owner deals with pending placements, and with this body if it is dormant, before
        // Bullet's stored centre is read.
        record_->owner->PlacePending();
        if (record_->owner->Dormant(*record_)) {
            record_->owner->CatchUp(*record_);
        }
        return ToVector(record_->body->getCenterOfMassPosition());
    }
    // Outside the world there is no Bullet body to ask, so the object's position stands in for the
    // centre.
    return transform().position();
}

Vector3 Rigidbody::position() const {
    return transform().position();
}

Quaternion Rigidbody::rotation() const {
    return transform().rotation();
}

void Rigidbody::SetPosition(Vector3 position) {
    // SyncBody is given no pose, so the transform has to hold the new one before the call.
    transform().SetPosition(position);
    if (record_ != nullptr) {
        record_->owner->SyncBody(*record_);
    }
}

void Rigidbody::SetRotation(Quaternion rotation) {
    transform().SetRotation(rotation);
    if (record_ != nullptr) {
        record_->owner->SyncBody(*record_);
    }
}

void Rigidbody::MovePosition(Vector3 position) {
    if (record_ == nullptr || !isKinematic_) {
        SetPosition(position);
        return;
    }
    // The first move since the last target fills in the half it does not set, here the current
    // rotation. If MoveRotation came first, the flag is already set and its rotation is kept, so
    // the two calls work in either order.
    if (!record_->hasMoveTarget) {
        record_->moveRotation = transform().rotation();
    }
    record_->hasMoveTarget = true;
    record_->movePosition = position;
}

void Rigidbody::MoveRotation(Quaternion rotation) {
    if (record_ == nullptr || !isKinematic_) {
        SetRotation(rotation);
        return;
    }
    // The mirror of MovePosition: a position already requested is kept, otherwise the body turns
    // where it is.
    if (!record_->hasMoveTarget) {
        record_->movePosition = transform().position();
    }
    record_->hasMoveTarget = true;
    record_->moveRotation = glm::normalize(rotation);
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    // A force on a kinematic body or one outside the world is lost, not saved for later.
    if (record_ == nullptr || isKinematic_) {
        return;
    }
    btRigidBody& body = *record_->body;
    const btVector3 f = ToBullet(force);
    // Bullet divides by the mass, so the two mass-free modes multiply by it first: an Acceleration
    // of 3 on a mass of 4 is applied as a force of 12. Forces act over the coming step, while
    // impulses change the velocity at once.
    switch (mode) {
        case ForceMode::Force:
            body.applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            body.applyCentralForce(f * mass_);
            break;
        case ForceMode::Impulse:
            body.applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            body.applyCentralImpulse(f * mass_);
            break;
    }
    body.activate(true);
}

void Rigidbody::AddRelativeForce(Vector3 force, ForceMode mode) {
    // The force is given along the body's own axes and is turned into world axes here.
    AddForce(transform().rotation() * force, mode);
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    if (record_ == nullptr || isKinematic_) {
        return;
    }
    btRigidBody& body = *record_->body;
    const btVector3 t = ToBullet(torque);
    // Mass-free modes turn an angular acceleration into the torque the body's inertia needs.
    const btMatrix3x3 inertia = body.getInvInertiaTensorWorld().inverse();
    // Inertia differs from axis to axis, so a matrix takes the place that the mass has in
    // AddForce.
    switch (mode) {
        case ForceMode::Force:
            body.applyTorque(t);
            break;
        case ForceMode::Acceleration:
            body.applyTorque(inertia * t);
            break;
        case ForceMode::Impulse:
            body.applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            body.applyTorqueImpulse(inertia * t);
            break;
    }
    body.activate(true);
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode) {
    if (record_ == nullptr || isKinematic_) {
        return;
    }
    // Pending placements come first because the offset below depends on where the centre is.
    record_->owner->PlacePending();
    btRigidBody& body = *record_->body;
    // Bullet takes the point of attack relative to the centre of mass, in world axes. The further
    // the force's line passes from the centre, the more it spins the body.
    const btVector3 offset = ToBullet(worldPoint) - body.getCenterOfMassPosition();
    const btVector3 f = ToBullet(force);
    switch (mode) {
        case ForceMode::Force:
            body.applyForce(f, offset);
            break;
        case ForceMode::Acceleration:
            body.applyForce(f * mass_, offset);
            break;
        case ForceMode::Impulse:
            body.applyImpulse(f, offset);
            break;
        case ForceMode::VelocityChange:
            body.applyImpulse(f * mass_, offset);
            break;
    }
    body.activate(true);
}

void Rigidbody::AddExplosionForce(float force, Vector3 explosionPosition, float radius,
                                  float upwardsModifier, ForceMode mode) {
    if (record_ == nullptr || isKinematic_) {
        return;
    }
    const Vector3 nearest = ClosestPointOnColliders(explosionPosition);
    const float distance = glm::length(nearest - explosionPosition);
    float strength = force;
    if (radius > 0.0f) {
        if (distance > radius) {
            return;
        }
        // A force of 100 with a radius of 10 reaches a point 4 away with a strength of 60, and
        // fades to 0 at the radius itself.
        strength *= 1.0f - distance / radius;
    }
    // Only the direction uses the lowered blast; the falloff above is measured from the real
    // position. With a modifier of 2 and a point level with the blast and 3 away, the push goes 3
    // outwards for every 2 upwards.
    const Vector3 blast = explosionPosition - kUp * upwardsModifier;
    Vector3 direction = nearest - blast;
    if (glm::length(direction) < kNoDirection) {
        direction = worldCenterOfMass() - blast;  // the blast is at the body's surface or inside
    }
    // The centre coincides with the blast as well, so no direction is left and no force is
    // applied.
    if (glm::length(direction) < kNoDirection) {
        return;
    }
    // Pushing at the nearest point, not the centre, lets an off-centre blast turn the body too.
    AddForceAtPosition(glm::normalize(direction) * strength, nearest, mode);
}

Vector3 Rigidbody::ClosestPointOnColliders(Vector3 worldPoint) const {
    if (record_ != nullptr) {
        record_->owner->PlacePending();
    }
    if (record_ == nullptr || record_->solids.empty()) {
        return worldCenterOfMass();
    }
    // The centre is only a fallback: the search starts at an infinite distance, so the first solid
    // with a finite distance replaces it. On a tie the earlier solid wins.
    Vector3 best = worldCenterOfMass();
    float bestDistance = std::numeric_limits<float>::infinity();
    for (const physics_detail::ColliderRecord* solid : record_->solids) {
        const Vector3 point = solid->collider->ClosestPoint(worldPoint);
        const float distance = glm::length(point - worldPoint);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = point;
        }
    }
    return best;
}

bool Rigidbody::IsSleeping() const {
    return record_ != nullptr && record_->body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::Sleep() {
    if (record_ != nullptr && !isKinematic_) {
        // The velocities are cleared so that the body does not carry on with its old motion when
        // it wakes.
        record_->body->setLinearVelocity(btVector3(0, 0, 0));
        record_->body->setAngularVelocity(btVector3(0, 0, 0));
        record_->body->forceActivationState(ISLAND_SLEEPING);
    }
}

void Rigidbody::WakeUp() {
    if (record_ != nullptr && !isKinematic_) {
        // The state is forced because Bullet's ordinary setter leaves some states unchanged;
        // activate then also resets its deactivation time.
        record_->body->forceActivationState(ACTIVE_TAG);
        record_->body->activate(true);
    }
}

void Rigidbody::OnEnable() {
    // With no physics world running the component stays enabled without a record, and its methods
    // fall back on the stored values.
    if (PhysicsWorld::HasInstance()) {
        PhysicsWorld::Instance().Add(*this);
    }
}

void Rigidbody::OnDisable() {
    // A body enabled while no world existed has no record and so nothing to remove.
    if (record_ != nullptr) {
        record_->owner->RemoveBody(*record_);
    }
}

}  // namespace engine
