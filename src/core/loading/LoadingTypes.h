// Registers the scene and level loading components with the engine, so that content can name them.
#pragma once

#include "engine/scene/Reflection.h"

namespace Velk::Core {

void RegisterLoadingTypes(engine::TypeRegistry& types);

}  // namespace Velk::Core
