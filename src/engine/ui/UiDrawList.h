// What the UI hands the renderer each frame: one vertex and index list for every canvas, in
// drawing order, cut into batches that share a texture and a clip rect. Positions and clip rects
// are screen pixels (origin bottom-left, y up); colours are straight-alpha RGBA8 multiplied into
// the sampled texel. The UiSystem owns the list and rebuilds it in place every frame.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Math.h"
#include "engine/ui/UiRect.h"

namespace engine {

// Which texture a batch samples. The glyph atlas also holds a white block, so plain and rounded
// images, shines and text all share the Atlas texture and merge into the same batches.
enum class UiTextureKind : std::uint8_t {
    Atlas,          // UiSystem::atlas(): one channel of coverage, sampled as (1, 1, 1, coverage)
    Sprite,         // a named texture; UiSystem::textures() maps the id to its name
    RenderTexture,  // a render texture id of the renderer
};

struct UiTexture {
    UiTextureKind kind = UiTextureKind::Atlas;
    std::uint32_t id = 0;  // 0 for the atlas

    friend bool operator==(const UiTexture&, const UiTexture&) = default;
};

struct UiVertex {
    Vector2 position{0.0f};             // screen pixels
    Vector2 uv{0.0f};                   // texture coordinates, v up (row 0 of an image is v = 0)
    std::uint32_t color = 0xFFFFFFFFu;  // r in the lowest byte
};

struct UiDrawBatch {
    UiTexture texture;
    // Scissor rect in screen pixels; without one the batch draws unclipped.
    bool clipped = false;
    UiRect clip;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

class UiDrawList {
public:
    const std::vector<UiVertex>& vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }
    const std::vector<UiDrawBatch>& batches() const { return batches_; }
    bool empty() const { return indices_.empty(); }

    // Keeps the storage, so a steady UI allocates nothing from frame to frame.
    void Clear();
    // Appends triangles whose indices count from 0 within `vertices`, starting a new batch only
    // when the texture or clip differs from the last batch's.
    void Append(const UiTexture& texture, const UiRect* clip, const UiVertex* vertices,
                std::size_t vertexCount, const std::uint32_t* indices, std::size_t indexCount);

private:
    std::vector<UiVertex> vertices_;
    std::vector<std::uint32_t> indices_;
    std::vector<UiDrawBatch> batches_;
};

std::uint32_t PackColor(const Color& color);

}  // namespace engine
