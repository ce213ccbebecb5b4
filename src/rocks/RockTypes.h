// Registers the rock tools' components with the type registry, so content and tools can name
// them.
#pragma once

#include "engine/scene/Reflection.h"

namespace RockTools {

void RegisterRockTypes(engine::TypeRegistry& types);

}  // namespace RockTools
