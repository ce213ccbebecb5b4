/*
 * Adds RockGenerator to the registry the caller passes in, keeping no state.
 */
#include "rocks/RockTypes.h"

#include "rocks/RockGenerator.h"

namespace RockTools {

void RegisterRockTypes(engine::TypeRegistry& types) {
    types.Register<RockGenerator>();
}

}  // namespace RockTools
