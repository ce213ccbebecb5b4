/*
 * Calls Register on the given registry once for each audio type, clip first.
 */
#include "engine/audio/AudioTypes.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

namespace engine {

void RegisterAudioTypes(TypeRegistry& types) {
    types.Register<AudioClip>();
    types.Register<AudioSource>();
}

}  // namespace engine
