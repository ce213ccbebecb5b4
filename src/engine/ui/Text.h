// A string drawn in the UI font inside the object's rect, with alignment, wrapping, a size in
// canvas units, a colour and an optional outline. The glyph layout is kept and rebuilt only when
// something that shapes it changes (the string, size, rect, alignment, wrapping, the canvas's
// scale or the atlas), so a label whose number changes costs one small layout and the others
// nothing.
#pragma once

#include <cstdint>
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

namespace engine {

class Text : public Graphic {
    DELVE_TYPE(Text)
public:
    std::string text;
    float fontSize = 36.0f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    float lineSpacing = 1.0f;
    Color outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
    float outlineWidth = 0.0f;  // local units; 0 draws no outline

    static void Reflect(TypeBuilder<Text>& type) {
        type.Base<Graphic>()
            .Field("text", &Text::text, std::string())
            .Field("fontSize", &Text::fontSize, 36.0f)
            .Field("alignment", &Text::alignment, TextAnchor::UpperLeft)
            .Field("wrap", &Text::wrap, true)
            .Field("lineSpacing", &Text::lineSpacing, 1.0f)
            .Field("outlineColor", &Text::outlineColor, Color{0.0f, 0.0f, 0.0f, 1.0f})
            .Field("outlineWidth", &Text::outlineWidth, 0.0f);
    }

    void SetText(std::string value) { text = std::move(value); }

    UiTexture texture(UiSystem&) override { return {}; }
    void Populate(UiGeometry& out, UiPopulateContext& context) override;

    // As of the last layout: the laid-out block, and how many times it was rebuilt.
    const TextLayoutResult& layout() const { return layout_; }
    std::uint64_t layoutCount() const { return layoutCount_; }

private:
    struct LayoutKey {
        std::string text;
        UiRect rect;
        TextSettings settings;
        std::uint32_t atlasGeneration = 0;

        bool Matches(const std::string& otherText, const UiRect& otherRect,
                     const TextSettings& other, std::uint32_t generation) const;
    };

    void EnsureLayout(UiSystem& ui, const UiRect& rect, const TextSettings& settings);

    LayoutKey key_;
    TextLayoutResult layout_;
    std::uint64_t layoutCount_ = 0;
};

}  // namespace engine
