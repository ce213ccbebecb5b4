// Shows a texture that is not a named sprite, such as a render texture an effect camera draws
// into; `uvRect` picks the part of it shown. Without a texture it draws its plain colour.
#pragma once

#include <cstdint>

#include "engine/ui/Graphic.h"

namespace engine {

class RawImage : public Graphic {
    DELVE_TYPE(RawImage)
public:
    // The renderer's id of a render texture; 0 for none.
    std::uint32_t renderTexture = 0;
    Vector4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};  // x, y, width, height

    static void Reflect(TypeBuilder<RawImage>& type) {
        type.Base<Graphic>()
            .Field("renderTexture", &RawImage::renderTexture, std::uint32_t{0})
            .Field("uvRect", &RawImage::uvRect, Vector4{0.0f, 0.0f, 1.0f, 1.0f});
    }

    void SetRenderTexture(std::uint32_t id) { renderTexture = id; }

    UiTexture texture(UiSystem& ui) override;
    void Populate(UiGeometry& out, UiPopulateContext& context) override;
};

}  // namespace engine
