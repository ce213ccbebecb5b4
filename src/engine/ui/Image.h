// A rectangle in a colour, plain or showing a named sprite texture, whole or filled to a fraction
// (horizontally, vertically or radially). With preserveAspect a sprite of known size keeps its
// proportions inside the rect, centred.
#pragma once

#include <cstdint>
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/ImageFill.h"

namespace engine {

enum class ImageType : std::uint8_t { Simple = 0, Filled = 1 };

class Image : public Graphic {
    DELVE_TYPE(Image)
public:
    std::string sprite;  // a texture name the renderer knows; empty draws the plain colour
    ImageType imageType = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    float fillAmount = 1.0f;
    bool fillClockwise = true;
    bool preserveAspect = false;

    static void Reflect(TypeBuilder<Image>& type) {
        type.Base<Graphic>()
            .Field("sprite", &Image::sprite, std::string())
            .Field("type", &Image::imageType, ImageType::Simple)
            .Field("fillMethod", &Image::fillMethod, FillMethod::Horizontal)
            .Field("fillOrigin", &Image::fillOrigin, 0)
            .Field("fillAmount", &Image::fillAmount, 1.0f)
            .Field("fillClockwise", &Image::fillClockwise, true)
            .Field("preserveAspect", &Image::preserveAspect, false);
    }

    // Clamped to 0..1.
    void SetFillAmount(float amount);

    UiTexture texture(UiSystem& ui) override;
    void Populate(UiGeometry& out, UiPopulateContext& context) override;

private:
    std::string internedSprite_;
    std::uint32_t spriteId_ = 0;
};

}  // namespace engine
