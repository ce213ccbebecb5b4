/*
 * Lays text out in pixels and converts to local units only at the end. The string is decoded to
 * codepoints, each gets a pen position and a glyph from the atlas, and the row of glyphs is cut
 * into index ranges, one per line. A second pass trims and measures the lines, and a third aligns
 * them and emits quads. Quads are written only in that last pass, so a layout that stops on a full
 * atlas leaves none behind.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/ui/Font.h"
#include "engine/ui/GlyphAtlas.h"

namespace engine {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// One entry per codepoint, newlines included; a newline has no glyph and lies outside the line
// ranges, but the trimming below looks at it to tell a real line start from a wrapped one.
struct PlacedGlyph {
    const AtlasGlyph* glyph = nullptr;
    float x = 0.0f;  // pen position on its line, pixels
    char32_t codepoint = 0;
};

// A half-open range of indices into the placed glyphs.
struct Line {
    std::size_t begin = 0;
    std::size_t end = 0;
    float width = 0.0f;  // pixels, trailing spaces left out
};

bool IsSpace(char32_t c) {
    return c == U' ' || c == U'\t';
}

}  // namespace

// Reads the length from the lead byte and gathers six bits from each following byte: E2 82 AC
// gives 2, then 0x82, then U+20AC. A stray continuation byte matches no lead pattern, keeps length
// 0 and so counts as malformed.
std::u32string DecodeUtf8(std::string_view utf8) {
    std::u32string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        int length = 0;
        char32_t value = 0;
        if (lead < 0x80) {
            length = 1;
            value = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            value = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            value = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            value = lead & 0x07;
        }
        bool valid = length > 0 && i + static_cast<std::size_t>(length) <= utf8.size();
        for (int k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + k]);
            valid = (next & 0xC0) == 0x80;
            value = (value << 6) | (next & 0x3F);
        }
        // Indexed by length: the smallest value that needs that many bytes. C0 80 decodes to 0,
        // below 0x80, and is refused as overlong; surrogates and values past U+10FFFF are refused
        // too.
        static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (valid && (value < kSmallest[length] || value > 0x10FFFF ||
                      (value >= 0xD800 && value <= 0xDFFF))) {
            valid = false;
        }
        out.push_back(valid ? value : kReplacement);
        // A bad sequence advances by one byte only, so a valid character right after a broken lead
        // byte is still read. C0 80 thus yields two replacements.
        i += valid ? static_cast<std::size_t>(length) : 1;
    }
    return out;
}

bool LayOutText(std::string_view utf8, const UiRect& rect, const TextSettings& settings,
                const Font& font, GlyphAtlas& atlas, TextLayoutResult& out) {
    out.quads.clear();
    out.lineCount = 0;
    out.width = out.height = 0.0f;
    const float pixelsPerUnit = settings.pixelsPerUnit > 0.0f ? settings.pixelsPerUnit : 1.0f;
    const float wanted = settings.fontSize * pixelsPerUnit;
    // Written as a negation so that a NaN size also ends here, with an empty result that counts as
    // success.
    if (!(wanted > 0.0f) || utf8.empty()) {
        return true;
    }
    // The cap at 1e6 keeps the rounded number within int before the clamp. A size of 15 at 1.5
    // pixels per unit is 22.5 and rounds to 23.
    const int pixelSize = std::clamp(static_cast<int>(std::lround(std::min(wanted, 1e6f))),
                                     GlyphAtlas::kMinPixelSize, GlyphAtlas::kMaxPixelSize);
    const auto size = static_cast<float>(pixelSize);
    const std::u32string text = DecodeUtf8(utf8);

    // Pen positions along one endless line, then cut into lines.
    std::vector<PlacedGlyph> placed;
    placed.reserve(text.size());
    std::vector<Line> lines;
    const float maxWidth = rect.width * pixelsPerUnit;
    Line line;
    float pen = 0.0f;
    int previous = -1;
    std::size_t lastSpace = SIZE_MAX;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        if (c == U'\n') {
            line.end = placed.size();
            lines.push_back(line);
            placed.push_back({nullptr, 0.0f, c});
            line = {placed.size(), placed.size(), 0.0f};
            pen = 0.0f;
            // No kerning across the newline, and a space on the finished line must not serve as a
            // break for the next.
            previous = -1;
            lastSpace = SIZE_MAX;
            continue;
        }
        const int index = font.GlyphIndex(c);
        // These pointers are held until the quads are built, so the atlas has to keep earlier
        // glyphs in place while later ones are added.
        const AtlasGlyph* glyph = atlas.Glyph(font, index, pixelSize);
        if (glyph == nullptr) {
            return false;
        }
        if (previous >= 0) {
            pen += font.Kerning(previous, index, size);
        }
        const bool space = IsSpace(c);
        // Spaces never cause a break; they may run past the width and are trimmed later. The last
        // test keeps at least one glyph on each line, so a rect narrower than a glyph makes no
        // empty lines.
        if (settings.wrap && !space && pen + glyph->advance > maxWidth &&
            placed.size() > line.begin) {
            // Break after the last space of the line, or before this glyph inside a long word.
            const std::size_t breakAt = lastSpace != SIZE_MAX ? lastSpace + 1 : placed.size();
            line.end = breakAt;
            lines.push_back(line);
            // Moves the glyphs after the break back to the line start. With advances of 10 and a
            // width of 45, "ab cde" overflows at d (40 + 10): the break falls after the space, c
            // moves from 30 to 0 and d lands at 10.
            const float shift = breakAt < placed.size() ? placed[breakAt].x : pen;
            for (std::size_t k = breakAt; k < placed.size(); ++k) {
                placed[k].x -= shift;
            }
            pen -= shift;
            line = {breakAt, breakAt, 0.0f};
            lastSpace = SIZE_MAX;
        }
        if (space) {
            lastSpace = placed.size();
        }
        placed.push_back({glyph, pen, c});
        pen += glyph->advance;
        previous = index;
    }
    line.end = placed.size();
    lines.push_back(line);

    for (Line& each : lines) {
        std::size_t last = each.end;
        while (last > each.begin &&
               (placed[last - 1].codepoint == U'\n' || IsSpace(placed[last - 1].codepoint))) {
            --last;
        }
        // Leading spaces of a wrapped line (the ones a break left) do not count.
        std::size_t first = each.begin;
        // Stops at the start of the text and right after a newline, so spaces typed there stay as
        // an indent.
        while (first < last && IsSpace(placed[first].codepoint) && first > 0 &&
               placed[first - 1].codepoint != U'\n') {
            ++first;
        }
        each.begin = first;
        each.end = last;
        each.width = last > first
                         ? placed[last - 1].x + placed[last - 1].glyph->advance - placed[first].x
                         : 0.0f;
    }

    const FontLineMetrics metrics = font.LineMetrics(size);
    const float lineHeight = (metrics.ascent - metrics.descent + metrics.lineGap) *
                             (settings.lineSpacing > 0.0f ? settings.lineSpacing : 1.0f);
    const auto count = static_cast<float>(lines.size());
    const float blockHeight = lineHeight * (count - 1.0f) + (metrics.ascent - metrics.descent);
    const auto anchor = static_cast<int>(settings.alignment);
    // Anchors run row by row, three to a row: MiddleRight is 5, so row 1 and column 2. A number
    // outside the enum falls back to the upper left.
    const int row = anchor >= 0 && anchor <= 8 ? anchor / 3 : 0;
    const int column = anchor >= 0 && anchor <= 8 ? anchor % 3 : 0;
    const float top = rect.yMax() * pixelsPerUnit;
    const float bottom = rect.y * pixelsPerUnit;
    // With y up, the lines hang down from this edge. A block 40 high centred between 0 and 100
    // starts at 70 and ends at 30.
    const float blockTop = row == 0   ? top
                           : row == 1 ? (top + bottom + blockHeight) * 0.5f
                                      : bottom + blockHeight;

    float widest = 0.0f;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        const Line& each = lines[l];
        widest = std::max(widest, each.width);
        const float left = rect.x * pixelsPerUnit;
        const float right = rect.xMax() * pixelsPerUnit;
        const float lineLeft = column == 0   ? left
                               : column == 1 ? (left + right - each.width) * 0.5f
                                             : right - each.width;
        const float baseline = blockTop - metrics.ascent - lineHeight * static_cast<float>(l);
        // Skipped leading spaces still count in the pen positions, so the first kept glyph's
        // position is subtracted to put it at the line's left edge.
        const float startPen = each.end > each.begin ? placed[each.begin].x : 0.0f;
        for (std::size_t k = each.begin; k < each.end; ++k) {
            const AtlasGlyph* glyph = placed[k].glyph;
            if (glyph == nullptr || !glyph->visible) {
                continue;
            }
            const Vector2 origin{lineLeft + placed[k].x - startPen, baseline};
            out.quads.push_back({UiRect::FromMinMax((origin + glyph->min) / pixelsPerUnit,
                                                    (origin + glyph->max) / pixelsPerUnit),
                                 glyph->uvMin, glyph->uvMax});
        }
    }
    out.lineCount = static_cast<int>(lines.size());
    out.width = widest / pixelsPerUnit;
    out.height = blockHeight / pixelsPerUnit;
    return true;
}

}  // namespace engine
