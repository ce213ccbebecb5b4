/*
 * Registers ParticleSystem, the one component type here, with the caller's registry.
 */
#include "engine/render/particles/ParticleTypes.h"

#include "engine/render/particles/ParticleSystem.h"

namespace engine {

void RegisterParticleTypes(TypeRegistry& types) {
    types.Register<ParticleSystem>();
}

}  // namespace engine
