/*
 * Turns a string into coloured quads in two stages: EnsureLayout brings the kept glyph layout up
 * to date, then Populate copies its quads out, shifted and tinted. The layout is keyed on the
 * string, rect, settings and atlas generation, so a change of colour or outline reuses it.
 */
#include "engine/ui/Text.h"

#include <array>

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

bool Text::LayoutKey::Matches(const std::string& otherText, const UiRect& otherRect,
                              const TextSettings& other, std::uint32_t generation) const {
    // The cheap comparisons come first, so the strings are compared only when all else is equal.
    return atlasGeneration == generation && rect == otherRect &&
           settings.fontSize == other.fontSize && settings.pixelsPerUnit == other.pixelsPerUnit &&
           settings.alignment == other.alignment && settings.wrap == other.wrap &&
           settings.lineSpacing == other.lineSpacing && text == otherText;
}

void Text::EnsureLayout(UiSystem& ui, const UiRect& rect, const TextSettings& settings) {
    GlyphAtlas& atlas = ui.atlas();
    // Before the first layout the key holds defaults that describe no layout, so the count is
    // tested first.
    if (layoutCount_ > 0 && key_.Matches(text, rect, settings, atlas.generation())) {
        return;
    }
    const Font* font = ui.font();
    if (font == nullptr) {
        layout_ = {};
    } else if (!LayOutText(text, rect, settings, *font, atlas, layout_)) {
        // Full: start the atlas afresh. Every other text sees the new generation and lays
        // itself out again; the UiSystem redraws the frame.
        atlas.Clear();
        LayOutText(text, rect, settings, *font, atlas, layout_);
    }
    // The generation is read after the layout because the atlas may have been cleared above; the
    // older number would force a rebuild on the next call.
    key_ = {text, rect, settings, atlas.generation()};
    ++layoutCount_;
}

void Text::Populate(UiGeometry& out, UiPopulateContext& context) {
    const UiRect& rect = rectTransform()->rect();
    EnsureLayout(context.ui, rect,
                 {.fontSize = fontSize,
                  .pixelsPerUnit = context.pixelsPerUnit,
                  .alignment = alignment,
                  .wrap = wrap,
                  .lineSpacing = lineSpacing});
    const auto addGlyphs = [&](Vector2 offset, std::uint32_t packed) {
        for (const GlyphQuad& quad : layout_.quads) {
            const UiRect placed{quad.rect.x + offset.x, quad.rect.y + offset.y, quad.rect.width,
                                quad.rect.height};
            out.AddQuad(placed, UiRect::FromMinMax(quad.uvMin, quad.uvMax), packed);
        }
    };
    if (outlineWidth > 0.0f && outlineColor.a > 0.0f) {
        // Eight shifted copies under the glyphs read as an outline at UI sizes.
        const float d = outlineWidth;
        // About 1 / sqrt(2), so the diagonal copies lie as far out as the straight ones: a width
        // of 2 gives 1.414 on each axis, a distance of 2.
        const float diagonal = d * 0.7071f;
        const std::array<Vector2, 8> offsets{Vector2{d, 0},
                                             {-d, 0},
                                             {0, d},
                                             {0, -d},
                                             {diagonal, diagonal},
                                             {-diagonal, diagonal},
                                             {diagonal, -diagonal},
                                             {-diagonal, -diagonal}};
        Color outline = outlineColor;
        // The outline fades with the text: outline alpha 1 and text alpha 0.5 draw it at 0.5.
        outline.a *= color.a;
        const std::uint32_t packedOutline = PackColor(outline);
        for (const Vector2& offset : offsets) {
            addGlyphs(offset, packedOutline);
        }
    }
    addGlyphs({0.0f, 0.0f}, PackColor(color));
}

}  // namespace engine
