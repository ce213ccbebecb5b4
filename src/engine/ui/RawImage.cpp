/*
 * Draws one quad over the rect; both methods test for id 0, so that the default texture goes
 * together with the atlas's white UVs and a render texture with `uvRect`.
 */
#include "engine/ui/RawImage.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

UiTexture RawImage::texture(UiSystem&) {
    if (renderTexture == 0) {
        return {};
    }
    return {UiTextureKind::RenderTexture, renderTexture};
}

void RawImage::Populate(UiGeometry& out, UiPopulateContext& context) {
    const UiRect uv = renderTexture == 0 ? context.ui.atlas().whiteUv()
                                         : UiRect{uvRect.x, uvRect.y, uvRect.z, uvRect.w};
    out.AddQuad(rectTransform()->rect(), uv, PackColor(color));
}

}  // namespace engine
