/*
 * Registers the surface, agent and box components with the given registry, one Register call per
 * type.
 */
#include "engine/nav/NavTypes.h"

#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBox.h"
#include "engine/nav/NavMeshSurface.h"

namespace engine {

void RegisterNavTypes(TypeRegistry& types) {
    types.Register<NavMeshSurface>();
    types.Register<NavMeshAgent>();
    types.Register<NavMeshBox>();
}

}  // namespace engine
