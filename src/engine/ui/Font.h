// A TrueType font read from a file, measured and rasterised at any pixel size. The font keeps the
// file's bytes for its whole life; the UiSystem owns the one the UI uses.
#pragma once

#include <stb_truetype.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

namespace engine {

struct FontLineMetrics {
    float ascent = 0.0f;   // pixels above the baseline
    float descent = 0.0f;  // pixels below it (negative)
    float lineGap = 0.0f;
};

// A glyph's coverage bitmap, rows from the top; `offset` goes from the pen on the baseline to the
// bitmap's top-left corner, in pixels with y up.
struct GlyphBitmap {
    int width = 0;
    int height = 0;
    std::int32_t offsetX = 0;
    std::int32_t offsetY = 0;
    std::vector<std::uint8_t> pixels;
};

class Font {
public:
    // Null, with the reason logged, when the file cannot be read or is no font.
    static std::unique_ptr<Font> Load(const std::filesystem::path& path);

    // The size of the em square is `pixelSize`.
    FontLineMetrics LineMetrics(float pixelSize) const;
    int GlyphIndex(char32_t codepoint) const;
    float Advance(int glyph, float pixelSize) const;
    float Kerning(int left, int right, float pixelSize) const;
    GlyphBitmap Rasterize(int glyph, float pixelSize) const;

private:
    Font() = default;
    float Scale(float pixelSize) const;

    std::vector<unsigned char> bytes_;
    stbtt_fontinfo info_{};
};

}  // namespace engine
