/*
 * Start makes two independent draws, one for the push and one for the spin.
 */
#include "game/crowd/RandomForcesApplier.h"

#include "engine/physics/ForceMode.h"
#include "engine/physics/Rigidbody.h"
#include "utilities/VelkMath.h"

namespace Velk {

using Utilities::VelkMath;

void RandomForcesApplier::Start() {
    engine::Rigidbody& body = *Get<engine::Rigidbody>(false);
    // With a range of 5 and axes of (1, 0, 2), a drawn point (3, -4, 1) becomes the impulse (3, 0,
    // 2).
    body.AddForce(VelkMath::Multiply(VelkMath::RandomPointInsideBox(_forceRange), _forceAxes),
                  engine::ForceMode::Impulse);
    body.AddTorque(VelkMath::Multiply(VelkMath::RandomPointInsideBox(_torqueRange), _torqueAxes),
                   engine::ForceMode::Impulse);
}

}  // namespace Velk
