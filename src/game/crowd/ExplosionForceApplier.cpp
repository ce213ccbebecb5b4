/*
 * OnEnable raises `_armed`, and the next FixedUpdate lowers it and calls Blast, so one activation
 * gives one blast however many physics steps follow.
 */
#include "game/crowd/ExplosionForceApplier.h"

#include "engine/physics/ForceMode.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "utilities/VelkMath.h"

namespace Velk {

void ExplosionForceApplier::OnEnable() {
    // An `_origin` set beforehand is kept; an empty one falls back to this object's own transform.
    if (!_origin) {
        _origin = engine::Ref<engine::Transform>(&transform());
    }
    _armed = true;
}

void ExplosionForceApplier::FixedUpdate() {
    if (_armed) {
        _armed = false;
        Blast();
    }
}

void ExplosionForceApplier::Blast() {
    if (!_origin) {
        _origin = engine::Ref<engine::Transform>(&transform());  // the origin died since
    }
    // Read once, so the whole blast shares one centre.
    const engine::Vector3 centre = _origin->position();
    for (engine::Rigidbody* body : GetComponentsInChildren<engine::Rigidbody>()) {
        const float force = Utilities::VelkMath::RandomFloat(_force);
        const float radius = Utilities::VelkMath::RandomFloat(_radius);
        body->AddExplosionForce(force, centre, radius, _upwardsModifier, engine::ForceMode::Force);
    }
}

}  // namespace Velk
