/*
 * Registers the generic behaviours one by one with the registry passed in; a new behaviour needs
 * its own line here.
 */
#include "behaviours/BehaviourTypes.h"

#include "behaviours/AnimatorStateCycler.h"
#include "behaviours/DoActionOnTap.h"
#include "behaviours/TintRenderers.h"

namespace Velk {

void RegisterBehaviourTypes(engine::TypeRegistry& types) {
    types.Register<DoActionOnTap>();
    types.Register<AnimatorStateCycler>();
    types.Register<TintRenderers>();
}

}  // namespace Velk
