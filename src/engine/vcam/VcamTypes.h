// The virtual-camera components' types, for the application's registry.
#pragma once

namespace engine {

class TypeRegistry;

void RegisterVcamTypes(TypeRegistry& types);

}  // namespace engine
