/*
 * Registers the virtual camera, the bodies that move, turn and shake it, the impulse source and
 * the brain with the registry the caller passes in, so their types are known there.
 */
#include "engine/vcam/VcamTypes.h"

#include "engine/vcam/CameraBrain.h"
#include "engine/vcam/FramingBody.h"
#include "engine/vcam/ImpulseListener.h"
#include "engine/vcam/ImpulseSource.h"
#include "engine/vcam/LookAtBody.h"
#include "engine/vcam/NoiseBody.h"
#include "engine/vcam/VirtualCamera.h"

namespace engine {

void RegisterVcamTypes(TypeRegistry& types) {
    types.Register<VirtualCamera>();
    types.Register<FramingBody>();
    types.Register<LookAtBody>();
    types.Register<NoiseBody>();
    types.Register<ImpulseSource>();
    types.Register<ImpulseListener>();
    types.Register<CameraBrain>();
}

}  // namespace engine
