// Sleeping. A body rests while its kinetic energy per kilogram, taken from its velocities
// averaged over a tenth of a second, stays at or below sleepEnergy: the shaking of a ragdoll whose
// joints and contacts push against each other averages out, a body that really moves does not.
// An island (bodies that touch or are jointed) falls asleep once all of its bodies have rested
// for sleepDelay. Bullet wakes it when something active touches it or code moves it; the world
// also wakes what a static collider held when that collider moves, changes or goes.
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/WorldState.h"

namespace engine::physics_detail {
namespace {

constexpr btScalar kAveragingSeconds = 0.1f;
// Bullet's own thresholds are set out of reach, so its rest timer runs for every body and only
// UpdateRest resets it.
constexpr btScalar kNeverRestless = 1e15f;

}  // namespace

void WorldState::ApplySleepThresholds(btRigidBody& body) const {
    body.setSleepingThresholds(kNeverRestless, kNeverRestless);
}

void WorldState::UpdateRest(float seconds) {
    const btScalar blend = std::min(btScalar(1), seconds / kAveragingSeconds);
    for (const auto& record : bodies) {
        btRigidBody& body = *record->body;
        if (body.isStaticOrKinematicObject() || !body.isInWorld() || !body.isActive()) {
            record->meanVelocity.setZero();
            record->meanSpin.setZero();
            continue;
        }
        record->meanVelocity += (body.getLinearVelocity() - record->meanVelocity) * blend;
        record->meanSpin += (body.getAngularVelocity() - record->meanSpin) * blend;
        // The spin's energy per kilogram, about the body's own axes (its inertia at mass 1).
        const btVector3 spin = record->meanSpin * body.getWorldTransform().getBasis();
        const btScalar energy =
            0.5f * (record->meanVelocity.length2() + (spin * spin).dot(record->unitInertia));
        if (energy > sleepEnergy) {
            body.setDeactivationTime(0.0f);
            if (body.getActivationState() == WANTS_DEACTIVATION) {
                body.setActivationState(ACTIVE_TAG);
            }
        }
    }
}

void WorldState::WakePartnersOf(const ColliderRecord& record) {
    for (const std::uint64_t key : record.pairs) {
        const std::uint32_t slot = contacts.Find(key);
        if (slot == kNoPair) {
            continue;
        }
        const ContactPair& pair = contacts[slot];
        const ColliderRecord& other = pair.a == &record ? *pair.b : *pair.a;
        if (other.body != nullptr && !other.body->rigidbody->isKinematic()) {
            other.body->body->activate(true);
        }
    }
}

}  // namespace engine::physics_detail
