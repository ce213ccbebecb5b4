// Writing a captured frame to disk as an RGB PNG.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

namespace engine {

// `rgb` holds width * height * 3 bytes, rows from the top down. Throws std::runtime_error naming
// the file when it cannot be written, or when the sizes do not match.
void WritePng(const std::filesystem::path& file, int width, int height,
              std::span<const std::uint8_t> rgb);

}  // namespace engine
