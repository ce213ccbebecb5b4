// The particle components' types, for the application's registry.
#pragma once

namespace engine {

class TypeRegistry;

void RegisterParticleTypes(TypeRegistry& types);

}  // namespace engine
