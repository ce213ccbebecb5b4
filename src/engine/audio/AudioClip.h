// A sound that sources play: an asset read from content/settings/<Name>.json,
//     {"type": "AudioClip", "fields": {"file": "sounds/pop.wav"}}
// whose WAV file is decoded when the asset loads. The ContentLibrary owns content clips; code may
// make its own (tests, generated sounds) and give it samples with SetSamples.
#pragma once

#include <memory>

#include "engine/audio/AudioBuffer.h"
#include "engine/audio/SoundFile.h"
#include "engine/content/Asset.h"
#include "engine/scene/Reflection.h"

namespace engine {

class AudioClip : public Asset {
    DELVE_TYPE(AudioClip)

public:
    SoundFile file;

    // Null when the clip has no sound (no file was given).
    const std::shared_ptr<const AudioBuffer>& samples() const { return file.samples; }
    void SetSamples(std::shared_ptr<const AudioBuffer> samples) {
        file.samples = std::move(samples);
    }

    float length() const {
        return file.samples ? static_cast<float>(file.samples->seconds()) : 0.0f;
    }
    int channels() const { return file.samples ? file.samples->channels : 0; }
    int frequency() const { return file.samples ? file.samples->sampleRate : 0; }

    static void Reflect(TypeBuilder<AudioClip>& type) { type.Field("file", &AudioClip::file); }
};

}  // namespace engine
