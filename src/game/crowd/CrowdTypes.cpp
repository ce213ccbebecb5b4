/*
 * Adds the crowd's component types to the registry it is given, one Register call for each class.
 */
#include "game/crowd/CrowdTypes.h"

#include "game/crowd/ChildNumericRigidbodyHandler.h"
#include "game/crowd/CrowdGate.h"
#include "game/crowd/CrowdGenerator.h"
#include "game/crowd/CrowdMovement.h"
#include "game/crowd/ExplosionForceApplier.h"
#include "game/crowd/Miner.h"
#include "game/crowd/PopUpText.h"
#include "game/crowd/RagdollOperations.h"
#include "game/crowd/RandomForcesApplier.h"
#include "game/crowd/RunnerFinish.h"
#include "game/crowd/Stickman.h"

namespace Velk {

void RegisterCrowdTypes(engine::TypeRegistry& types) {
    // Register is given the type alone; field names and defaults stay in the classes' Reflect
    // functions. A new crowd component needs its include above and a line here.
    types.Register<RagdollOperations>();
    types.Register<ChildNumericRigidbodyHandler>();
    types.Register<ExplosionForceApplier>();
    types.Register<RandomForcesApplier>();
    types.Register<Stickman>();
    types.Register<Miner>();
    types.Register<CrowdGenerator>();
    types.Register<CrowdGate>();
    types.Register<CrowdMovement>();
    types.Register<RunnerFinish>();
    types.Register<PopUpText>();
}

}  // namespace Velk
