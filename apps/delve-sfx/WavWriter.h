// Writes samples as a 16-bit mono PCM WAV file, the format the game's sound content uses.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "Synth.h"

namespace sfx {

std::vector<std::uint8_t> EncodeWav16Mono(const Samples& samples, int sampleRate);

// Throws std::runtime_error when the file cannot be written.
void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

}  // namespace sfx
