// The one texture that texts and plain shapes sample: glyph coverage bitmaps packed on shelves,
// plus a white block for untextured triangles. One byte per texel, rows stored bottom-up as
// texture rows (row 0 is v = 0). `version` grows with every change of the pixels, so the
// renderer knows when to upload again; `generation` grows when the atlas is emptied to make room,
// after which every text lays itself out anew. Owned by the UiSystem.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/math/Math.h"
#include "engine/ui/UiRect.h"

namespace engine {

class Font;

struct AtlasGlyph {
    // Quad corners relative to the pen on the baseline, pixels, y up; empty for blanks.
    Vector2 min{0.0f};
    Vector2 max{0.0f};
    Vector2 uvMin{0.0f};  // at `min`
    Vector2 uvMax{0.0f};  // at `max`
    float advance = 0.0f;
    bool visible = false;
};

class GlyphAtlas {
public:
    static constexpr int kDefaultSize = 1024;
    // Sizes beyond these are clamped: a glyph must fit on an empty atlas.
    static constexpr int kMinPixelSize = 1;
    static constexpr int kMaxPixelSize = 256;

    explicit GlyphAtlas(int size = kDefaultSize);

    int size() const { return size_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    std::uint64_t version() const { return version_; }
    std::uint32_t generation() const { return generation_; }
    std::size_t glyphCount() const { return glyphs_.size(); }
    // A zero-size uv rect in the middle of the white block.
    UiRect whiteUv() const { return whiteUv_; }

    // The glyph at a whole pixel size, rasterised and packed on first use. Null only when the
    // atlas is full: empty it (Clear) and lay out again.
    const AtlasGlyph* Glyph(const Font& font, int glyphIndex, int pixelSize);
    void Clear();

private:
    bool Pack(int width, int height, int& x, int& y);

    int size_;
    std::vector<std::uint8_t> pixels_;
    std::unordered_map<std::uint64_t, AtlasGlyph> glyphs_;
    int shelfX_ = 0;
    int shelfY_ = 0;
    int shelfHeight_ = 0;
    UiRect whiteUv_;
    std::uint64_t version_ = 1;
    std::uint32_t generation_ = 1;
};

}  // namespace engine
