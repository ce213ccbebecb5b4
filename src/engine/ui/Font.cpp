/*
 * Loads a font file into memory and answers questions about its glyphs through stb_truetype.
 * Metrics, advances, kerning and bitmaps all take their factor from Scale, so results for the same
 * pixel size fit together. Glyph arguments are indices from GlyphIndex, not codepoints.
 */
#include "engine/ui/Font.h"

#include <fstream>

#include "engine/base/Log.h"

namespace engine {

std::unique_ptr<Font> Font::Load(const std::filesystem::path& path) {
    // Opened at the end so that tellg gives the length; the seek to 0 must come before the read.
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file) {
        Log::Error("UI font {} could not be opened: texts will not show", path.string());
        return nullptr;
    }
    std::unique_ptr<Font> font(new Font());
    const std::streamoff length = file.tellg();
    font->bytes_.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
    file.seekg(0);
    file.read(reinterpret_cast<char*>(font->bytes_.data()),
              static_cast<std::streamsize>(font->bytes_.size()));
    if (!file) {
        font->bytes_.clear();
    }
    const int offset = stbtt_GetFontOffsetForIndex(font->bytes_.data(), 0);
    if (font->bytes_.size() < 12 || offset < 0 ||
        stbtt_InitFont(&font->info_, font->bytes_.data(), offset) == 0) {
        Log::Error("UI font {} is not a TrueType font: texts will not show", path.string());
        return nullptr;
    }
    // info_ points into the buffer of bytes_, so bytes_ must not be resized from here on.
    // Returning the pointer moves only the ownership, not the font.
    return font;
}

// Converts font units to pixels: with an em of 1000 units, 20 pixels give 0.02, and an advance of
// 500 units becomes 10 pixels.
float Font::Scale(float pixelSize) const {
    return stbtt_ScaleForMappingEmToPixels(&info_, pixelSize);
}

FontLineMetrics Font::LineMetrics(float pixelSize) const {
    int ascent = 0;
    int descent = 0;
    int lineGap = 0;
    stbtt_GetFontVMetrics(&info_, &ascent, &descent, &lineGap);
    const float scale = Scale(pixelSize);
    return {static_cast<float>(ascent) * scale, static_cast<float>(descent) * scale,
            static_cast<float>(lineGap) * scale};
}

// A codepoint that the font does not map gives 0, the index of the missing-glyph shape.
int Font::GlyphIndex(char32_t codepoint) const {
    return stbtt_FindGlyphIndex(&info_, static_cast<int>(codepoint));
}

float Font::Advance(int glyph, float pixelSize) const {
    int advance = 0;
    int leftBearing = 0;
    stbtt_GetGlyphHMetrics(&info_, glyph, &advance, &leftBearing);
    return static_cast<float>(advance) * Scale(pixelSize);
}

// An adjustment to add to the left glyph's Advance, not a replacement for it.
float Font::Kerning(int left, int right, float pixelSize) const {
    return static_cast<float>(stbtt_GetGlyphKernAdvance(&info_, left, right)) * Scale(pixelSize);
}

GlyphBitmap Font::Rasterize(int glyph, float pixelSize) const {
    const float scale = Scale(pixelSize);
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;
    stbtt_GetGlyphBitmapBox(&info_, glyph, scale, scale, &x0, &y0, &x1, &y1);
    GlyphBitmap bitmap;
    bitmap.width = x1 - x0;
    bitmap.height = y1 - y0;
    bitmap.offsetX = x0;
    // A box from y0 = -12 to y1 = 3 is 15 rows high, and its top lies 12 pixels above the
    // baseline.
    bitmap.offsetY = -y0;  // the box's y grows downwards from the baseline
    // Blanks such as the space have an empty box; GlyphAtlas then keeps just their advance.
    if (bitmap.width <= 0 || bitmap.height <= 0) {
        bitmap.width = bitmap.height = 0;
        return bitmap;
    }
    bitmap.pixels.assign(static_cast<std::size_t>(bitmap.width) * bitmap.height, 0);
    stbtt_MakeGlyphBitmap(&info_, bitmap.pixels.data(), bitmap.width, bitmap.height, bitmap.width,
                          scale, scale, glyph);
    return bitmap;
}

}  // namespace engine
