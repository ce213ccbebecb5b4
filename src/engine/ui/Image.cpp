/*
 * Turns an image's settings into geometry over its rect: one quad when simple, or a fan over the
 * outline from FillOutline when filled. Populate asks texture() first, because the kind of texture
 * decides both the UVs and whether the aspect fit applies. texture() keeps the interned id beside
 * the name it came from, so a changed `sprite` is picked up on the next call.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

// The smaller ratio makes the texture touch the rect on one axis and stay inside on the other:
// 200x50 in a 100x100 rect gives min(0.5, 2) = 0.5, so a 100x25 area, 37.5 up from the bottom.
// Sizes that are not positive return the rect whole, before they could be divided by.
UiRect FitAspect(const UiRect& rect, Vector2 textureSize) {
    if (textureSize.x <= 0.0f || textureSize.y <= 0.0f || rect.width <= 0.0f ||
        rect.height <= 0.0f) {
        return rect;
    }
    const float scale = std::min(rect.width / textureSize.x, rect.height / textureSize.y);
    const Vector2 size = textureSize * scale;
    const Vector2 min = rect.center() - size * 0.5f;
    return {min.x, min.y, size.x, size.y};
}

}  // namespace

void Image::SetFillAmount(float amount) {
    // Not-a-number fails the comparison and so becomes 0, as negative amounts do.
    fillAmount = amount > 0.0f ? std::min(amount, 1.0f) : 0.0f;
}

UiTexture Image::texture(UiSystem& ui) {
    if (sprite.empty()) {
        return {};
    }
    // An id of 0 counts as not interned, so Intern is asked again on each call for as long as it
    // returns 0.
    if (spriteId_ == 0 || internedSprite_ != sprite) {
        spriteId_ = ui.textures().Intern(sprite);
        internedSprite_ = sprite;
    }
    return {UiTextureKind::Sprite, spriteId_};
}

void Image::Populate(UiGeometry& out, UiPopulateContext& context) {
    const RectTransform* rectTransform = this->rectTransform();
    const UiTexture shownTexture = texture(context.ui);
    UiRect area = rectTransform->rect();
    if (preserveAspect && shownTexture.kind == UiTextureKind::Sprite) {
        area = FitAspect(area, context.ui.textures().Size(shownTexture.id));
    }
    const UiRect uv = shownTexture.kind == UiTextureKind::Atlas ? context.ui.atlas().whiteUv()
                                                                : UiRect{0, 0, 1, 1};
    const std::uint32_t packed = PackColor(color);
    if (imageType == ImageType::Simple) {
        out.AddQuad(area, uv, packed);
        return;
    }
    // The fill cuts the fitted area, not the full rect, so half of an aspect-fitted sprite is half
    // of the picture.
    const std::vector<Vector2> outline = FillOutline(area, {.method = fillMethod,
                                                            .origin = fillOrigin,
                                                            .amount = fillAmount,
                                                            .clockwise = fillClockwise});
    out.AddFan(outline, {area, uv}, packed);
}

}  // namespace engine
