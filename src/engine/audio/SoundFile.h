// The sound file field of an AudioClip: the path content wrote (relative to the content folder)
// and the samples decoded from it when the asset loads. A missing, escaping or broken file fails
// the load with a ContentError naming the asset, the field and what is wrong with the WAV file.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioBuffer.h"
#include "engine/scene/FieldTraits.h"

namespace engine {

struct SoundFile {
    std::string path;
    std::shared_ptr<const AudioBuffer> samples;  // null until a file is read
};

// Reads the file against the content folder of the bound ContentLibrary.
template <>
struct FieldTraits<SoundFile> : PlainCopy<SoundFile> {
    static void Decode(const nlohmann::json& value, SoundFile& out, DecodeContext& context);
};

}  // namespace engine
