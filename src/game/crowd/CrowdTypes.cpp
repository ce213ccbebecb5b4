#include "game/crowd/CrowdTypes.h"

#include "game/crowd/ChildNumericRigidbodyHandler.h"
#include "game/crowd/ExplosionForceApplier.h"
#include "game/crowd/RagdollOperations.h"
#include "game/crowd/RandomForcesApplier.h"

namespace Velk {

void RegisterCrowdTypes(engine::TypeRegistry& types) {
    types.Register<RagdollOperations>();
    types.Register<ChildNumericRigidbodyHandler>();
    types.Register<ExplosionForceApplier>();
    types.Register<RandomForcesApplier>();
}

}  // namespace Velk
