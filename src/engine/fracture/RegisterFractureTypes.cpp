/*
 * Registers the fracture component with the type registry it is given.
 */
#include "engine/fracture/RegisterFractureTypes.h"

#include "engine/fracture/FracturedBody.h"

namespace engine {

void RegisterFractureTypes(TypeRegistry& types) {
    types.Register<FracturedBody>();
}

}  // namespace engine
