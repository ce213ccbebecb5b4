// Registers the utilities' components with the engine, so that content can name them.
#pragma once

#include "engine/scene/Reflection.h"

namespace Velk::Utilities {

void RegisterTypes(engine::TypeRegistry& types);

}  // namespace Velk::Utilities
