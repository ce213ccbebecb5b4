// Lays a UTF-8 string out in a rect: lines broken at '\n' and, when wrapping, at spaces before the
// width runs out (a word wider than the rect is broken between letters), each line aligned left,
// centred or right, the block aligned top, middle or bottom. Text that does not fit overflows the
// rect; nothing is cut. Produces glyph quads in the rect's units, sampling the glyph atlas.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"
#include "engine/ui/UiRect.h"

namespace engine {

class Font;
class GlyphAtlas;

enum class TextAnchor : std::uint8_t {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};

struct TextSettings {
    float fontSize = 36.0f;  // the em size in local units
    float pixelsPerUnit = 1.0f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    float lineSpacing = 1.0f;  // a factor of the font's line height
};

struct GlyphQuad {
    UiRect rect;  // local units
    Vector2 uvMin{0.0f};
    Vector2 uvMax{0.0f};
};

struct TextLayoutResult {
    std::vector<GlyphQuad> quads;
    int lineCount = 0;
    float width = 0.0f;   // of the widest line, local units
    float height = 0.0f;  // of the block of lines
};

// False when the atlas ran out of room part way: clear it and lay out again.
bool LayOutText(std::string_view utf8, const UiRect& rect, const TextSettings& settings,
                const Font& font, GlyphAtlas& atlas, TextLayoutResult& out);

// Codepoints of a UTF-8 string; a malformed sequence reads as U+FFFD and the decoding goes on.
std::u32string DecodeUtf8(std::string_view utf8);

}  // namespace engine
