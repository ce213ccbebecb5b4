// An image a camera draws into instead of the screen, for the UI to show. Content defines one as
// an asset, {"type": "RenderTexture", "fields": {"width": 256, "height": 256}}, owned by the
// ContentLibrary; code may make its own. The renderer owns the GL texture behind it and publishes
// its name here once it has drawn into it (0 before, and always in headless runs).
#pragma once

#include <cstdint>

#include "engine/content/Asset.h"
#include "engine/scene/Reflection.h"

namespace engine {

class RenderTexture : public Asset {
    DELVE_TYPE(RenderTexture)

public:
    RenderTexture() = default;
    // Sizes below 1 count as 1.
    RenderTexture(int width, int height) { SetSize(width, height); }

    int width() const { return width_ > 0 ? width_ : 1; }
    int height() const { return height_ > 0 ? height_ : 1; }
    void SetSize(int width, int height) {
        width_ = width;
        height_ = height;
    }

    // The GL texture (RGBA8) holding the last image drawn into it.
    std::uint32_t nativeTexture() const { return nativeTexture_; }

    static void Reflect(TypeBuilder<RenderTexture>& type) {
        type.Field("width", &RenderTexture::width_, 256)
            .Field("height", &RenderTexture::height_, 256);
    }

private:
    friend class Renderer;

    int width_ = 256;
    int height_ = 256;
    std::uint32_t nativeTexture_ = 0;
};

}  // namespace engine
