// Registers the health components with the engine, so that content can name them.
#pragma once

#include "engine/scene/Reflection.h"

namespace Velk {

void RegisterAiTypes(engine::TypeRegistry& types);

}  // namespace Velk
