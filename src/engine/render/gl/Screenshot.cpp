/*
 * Hands tightly packed RGB rows to stb_image_write as a PNG, and turns a size mismatch or a failed
 * write into an exception.
 */
#include "engine/render/gl/Screenshot.h"

#include <stb_image_write.h>

#include <stdexcept>

namespace engine {

void WritePng(const std::filesystem::path& file, int width, int height,
              std::span<const std::uint8_t> rgb) {
    // Both sides widen before multiplying, so the product cannot overflow int; 2x2 pixels need
    // exactly 12 bytes.
    if (width <= 0 || height <= 0 ||
        rgb.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3) {
        throw std::runtime_error("a screenshot of " + std::to_string(width) + "x" +
                                 std::to_string(height) + " pixels needs " +
                                 "three bytes a pixel for " + file.string());
    }
    if (stbi_write_png(file.string().c_str(), width, height, 3, rgb.data(), width * 3) == 0) {
        throw std::runtime_error("the screenshot could not be written to " + file.string());
    }
}

}  // namespace engine
