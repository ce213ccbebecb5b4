/*
 * Makes, resizes and reads back a framebuffer with a colour and a depth texture. Create and
 * Destroy do the GL work for the constructor, Resize and destructor; a change of size replaces all
 * three objects, so GL names fetched earlier have to be fetched again. Create leaves framebuffer 0
 * bound, and the caller binds its own afterwards.
 */
#include "engine/render/gl/RenderTarget.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <stdexcept>

namespace engine::gl {

// Sizes are raised to at least 1, since a texture with an empty side would leave the framebuffer
// incomplete.
RenderTarget::RenderTarget(int width, int height)
    : width_(std::max(width, 1)), height_(std::max(height, 1)) {
    Create();
}

RenderTarget::~RenderTarget() {
    Destroy();
}

void RenderTarget::Resize(int width, int height) {
    // Clamped before the comparison, so that asking for 0 by 0 twice compares 1 by 1 with itself
    // and rebuilds nothing.
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (width == width_ && height == height_) {
        return;
    }
    Destroy();
    width_ = width;
    height_ = height;
    Create();
}

void RenderTarget::Create() {
    glGenTextures(1, &color_);
    glBindTexture(GL_TEXTURE_2D, color_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenTextures(1, &depth_);
    glBindTexture(GL_TEXTURE_2D, depth_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, width_, height_, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        // The names are released before throwing, as no destructor runs for a target whose
        // constructor failed.
        Destroy();
        throw std::runtime_error("an offscreen framebuffer could not be made");
    }
}

void RenderTarget::Destroy() {
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteTextures(1, &color_);
    glDeleteTextures(1, &depth_);
    // Zeroed so that a second Destroy deletes only the name 0, which GL ignores.
    framebuffer_ = color_ = depth_ = 0;
}

std::vector<std::uint8_t> RenderTarget::ReadRgb() const {
    const auto rowBytes = static_cast<std::size_t>(width_) * 3;
    std::vector<std::uint8_t> bottomUp(rowBytes * static_cast<std::size_t>(height_));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    // Rows are packed without padding: at a width of 5 a row is 15 bytes, which the default
    // alignment of 4 would stretch to 16.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    std::vector<std::uint8_t> topDown(bottomUp.size());
    for (int row = 0; row < height_; ++row) {
        // GL returns the bottom row first; with a height of 4, row 0 goes to row 3 and row 3 to
        // row 0.
        std::copy_n(bottomUp.begin() + static_cast<std::ptrdiff_t>(row * rowBytes), rowBytes,
                    topDown.begin() + static_cast<std::ptrdiff_t>((height_ - 1 - row) * rowBytes));
    }
    return topDown;
}

}  // namespace engine::gl
