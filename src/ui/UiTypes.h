// Registers the framework's UI controls with the engine, so that content can name them.
#pragma once

#include "engine/scene/Reflection.h"

namespace Velk::UI {

void RegisterTypes(engine::TypeRegistry& types);

}  // namespace Velk::UI
