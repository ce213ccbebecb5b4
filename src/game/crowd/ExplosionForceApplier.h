// Blasts every body below its object, itself included, each time it becomes active: a force over
// the first physics step after the activation, centred on `_origin`, with strength and radius
// drawn anew for each body. Waiting for that step lets bodies that wake with the applier (below
// it, so later in the activation) join the physics first.
#pragma once

#include "core/SmartScript.h"
#include "engine/math/Math.h"
#include "engine/scene/Reflection.h"

namespace Velk {

class ExplosionForceApplier : public Core::SmartScript {
    DELVE_TYPE(ExplosionForceApplier)
public:
    static void Reflect(engine::TypeBuilder<ExplosionForceApplier>& type) {
        type.Base<SmartScript>()
            .Field("_force", &ExplosionForceApplier::_force, engine::Vector2(0.0f))
            .Field("_radius", &ExplosionForceApplier::_radius, engine::Vector2(0.0f))
            .Field("_upwardsModifier", &ExplosionForceApplier::_upwardsModifier, 0.0f)
            .Field("_origin", &ExplosionForceApplier::_origin)
            .Field("_showGizmoo", &ExplosionForceApplier::_showGizmoo, true);
    }

protected:
    void OnEnable() override;
    void FixedUpdate() override;

private:
    void Blast();

    engine::Vector2 _force{0.0f};
    engine::Vector2 _radius{0.0f};
    float _upwardsModifier = 0.0f;
    engine::Ref<engine::Transform> _origin;
    // Authoring only: a sphere of the mean radius drawn around the origin in the level editor.
    bool _showGizmoo = true;
    bool _armed = false;
};

}  // namespace Velk
