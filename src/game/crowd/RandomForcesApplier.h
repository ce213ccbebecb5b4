// Gives the body on its own object one random kick and spin before the first frame: an impulse
// drawn from the box [-`_forceRange`, `_forceRange`]³ and an impulse torque from
// [-`_torqueRange`, `_torqueRange`]³, each scaled per axis by its axes (0 keeps an axis still).
// The object must carry a Rigidbody.
#pragma once

#include "core/SmartScript.h"
#include "engine/math/Math.h"
#include "engine/scene/Reflection.h"

namespace Velk {

class RandomForcesApplier : public Core::SmartScript {
    DELVE_TYPE(RandomForcesApplier)
public:
    static void Reflect(engine::TypeBuilder<RandomForcesApplier>& type) {
        type.Base<SmartScript>()
            .Field("_forceRange", &RandomForcesApplier::_forceRange, 0.0f)
            .Field("_forceAxes", &RandomForcesApplier::_forceAxes, engine::Vector3(1.0f))
            .Field("_torqueRange", &RandomForcesApplier::_torqueRange, 0.0f)
            .Field("__torqueAxes", &RandomForcesApplier::_torqueAxes, engine::Vector3(1.0f));
    }

protected:
    void Start() override;

private:
    float _forceRange = 0.0f;
    engine::Vector3 _forceAxes{1.0f};
    float _torqueRange = 0.0f;
    engine::Vector3 _torqueAxes{1.0f};  // content names it "__torqueAxes"
};

}  // namespace Velk
