// Registers the phase components and assets with the engine, so that content can name them.
#pragma once

#include "engine/scene/Reflection.h"

void RegisterPhasesTypes(engine::TypeRegistry& types);
