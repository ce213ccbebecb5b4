// Reads RIFF/WAVE bytes into an AudioBuffer: PCM 8-bit (unsigned) and 16-bit, IEEE float 32-bit,
// mono or stereo, at any rate from 1 kHz to 384 kHz. The bytes come from outside, so no size in
// them is trusted: every chunk is checked against the bytes that are left before it is read.
#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>

#include "engine/audio/AudioBuffer.h"

namespace engine {

// What is wrong with a WAV file, in words a designer can act on (the caller adds the file name).
class WavError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws WavError for anything it cannot decode; never reads outside `bytes`.
AudioBuffer DecodeWav(std::span<const std::uint8_t> bytes);

}  // namespace engine
