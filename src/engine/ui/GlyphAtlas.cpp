/*
 * Rasterises glyphs on first request, packs them on shelves that fill along x and stack along y,
 * and caches them by glyph and size. Glyphs are not evicted singly: when Pack finds no room, Glyph
 * returns null and the caller has to Clear, which drops every cached glyph. The key leaves out the
 * font, so an atlas must serve a single font between clears.
 */
#include "engine/ui/GlyphAtlas.h"

#include <algorithm>

#include "engine/ui/Font.h"

namespace engine {

namespace {

constexpr int kWhiteBlock = 4;
constexpr int kPadding = 1;

// The size takes the low 16 bits: glyph 3 at 20 pixels gives 3 * 65536 + 20 = 196628. The clamp in
// Glyph keeps the size from spilling into the glyph's bits.
std::uint64_t Key(int glyphIndex, int pixelSize) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(glyphIndex)) << 16) |
           static_cast<std::uint64_t>(pixelSize);
}

}  // namespace

GlyphAtlas::GlyphAtlas(int size) : size_(std::max(size, 64)) {
    Clear();
    // Takes back the increment made by Clear, so construction does not count as an emptying.
    generation_ = 1;
}

void GlyphAtlas::Clear() {
    pixels_.assign(static_cast<std::size_t>(size_) * size_, 0);
    glyphs_.clear();
    for (int y = 0; y < kWhiteBlock; ++y) {
        std::fill_n(pixels_.begin() + static_cast<std::ptrdiff_t>(y) * size_, kWhiteBlock, 0xFF);
    }
    // Half of the 4-texel block is 2 texels, the point furthest from its edges, so filtering does
    // not mix in neighbouring texels.
    const float centre = static_cast<float>(kWhiteBlock) * 0.5f / static_cast<float>(size_);
    whiteUv_ = {centre, centre, 0.0f, 0.0f};
    shelfX_ = kWhiteBlock + kPadding;
    shelfY_ = 0;
    shelfHeight_ = kWhiteBlock;
    ++version_;
    ++generation_;
}

bool GlyphAtlas::Pack(int width, int height, int& x, int& y) {
    if (width + kPadding > size_ || height + kPadding > size_) {
        return false;
    }
    // At size 64 with shelfX_ at 50, a width of 20 needs 71 texels, so a new shelf opens above the
    // tallest glyph of this one.
    if (shelfX_ + width + kPadding > size_) {
        shelfY_ += shelfHeight_ + kPadding;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    if (shelfY_ + height + kPadding > size_) {
        return false;
    }
    x = shelfX_;
    y = shelfY_;
    shelfX_ += width + kPadding;
    shelfHeight_ = std::max(shelfHeight_, height);
    return true;
}

const AtlasGlyph* GlyphAtlas::Glyph(const Font& font, int glyphIndex, int pixelSize) {
    pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
    const std::uint64_t key = Key(glyphIndex, pixelSize);
    if (const auto found = glyphs_.find(key); found != glyphs_.end()) {
        return &found->second;
    }
    const auto size = static_cast<float>(pixelSize);
    AtlasGlyph glyph;
    glyph.advance = font.Advance(glyphIndex, size);
    const GlyphBitmap bitmap = font.Rasterize(glyphIndex, size);
    if (bitmap.width > 0) {
        int x = 0;
        int y = 0;
        // Nothing is cached on failure, so the same request can succeed after a Clear.
        if (!Pack(bitmap.width, bitmap.height, x, y)) {
            return nullptr;
        }
        // The bitmap's top row goes to the highest texture row of its slot, so v grows upwards
        // like the quad's y.
        for (int row = 0; row < bitmap.height; ++row) {
            // With y = 5 and a height of 10, bitmap row 0 lands on texture row 14 and row 9 on row
            // 5.
            const int textureRow = y + bitmap.height - 1 - row;
            std::copy_n(bitmap.pixels.begin() + static_cast<std::ptrdiff_t>(row) * bitmap.width,
                        bitmap.width,
                        pixels_.begin() + static_cast<std::ptrdiff_t>(textureRow) * size_ + x);
        }
        const auto texel = 1.0f / static_cast<float>(size_);
        // An offsetY of 12 and a height of 15 put the quad from -3 to 12 around the baseline.
        glyph.min = {static_cast<float>(bitmap.offsetX),
                     static_cast<float>(bitmap.offsetY - bitmap.height)};
        glyph.max = {static_cast<float>(bitmap.offsetX + bitmap.width),
                     static_cast<float>(bitmap.offsetY)};
        glyph.uvMin = {static_cast<float>(x) * texel, static_cast<float>(y) * texel};
        glyph.uvMax = {static_cast<float>(x + bitmap.width) * texel,
                       static_cast<float>(y + bitmap.height) * texel};
        glyph.visible = true;
        ++version_;
    }
    // An unordered_map does not move its elements when it grows, so returned pointers hold until
    // Clear.
    return &glyphs_.emplace(key, glyph).first->second;
}

}  // namespace engine
