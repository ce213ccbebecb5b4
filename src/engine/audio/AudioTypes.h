// Registers the audio library's content types (AudioClip, AudioSource) with the type registry.
#pragma once

namespace engine {

class TypeRegistry;

void RegisterAudioTypes(TypeRegistry& types);

}  // namespace engine
