// An offscreen image to draw into: a framebuffer with an RGBA8 colour texture and a depth texture
// that shaders can sample. Owned by the Renderer (or the screenshot capture); needs its GL context.
#pragma once

#include <cstdint>
#include <vector>

namespace engine::gl {

class RenderTarget {
public:
    // Throws std::runtime_error when the driver refuses the framebuffer.
    RenderTarget(int width, int height);
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    std::uint32_t framebuffer() const { return framebuffer_; }
    std::uint32_t colorTexture() const { return color_; }
    std::uint32_t depthTexture() const { return depth_; }
    // Makes new textures when the size differs.
    void Resize(int width, int height);

    // The image as RGB rows from the top down (alpha is dropped: blending leaves it arbitrary).
    std::vector<std::uint8_t> ReadRgb() const;

private:
    void Create();
    void Destroy();

    int width_;
    int height_;
    std::uint32_t framebuffer_ = 0;
    std::uint32_t color_ = 0;
    std::uint32_t depth_ = 0;
};

}  // namespace engine::gl
