// The pictures far figures are drawn from as cards (see Impostor): square cells of kCellPixels in
// two RGBA8 textures of kAtlasPixels a side, one of colour (the parts' vertex colours, white where
// a part does not use them, with the part's colour slot + 1 in alpha and 0 where nothing was
// drawn), one of normals in the card's axes (0.5 + n / 2). The renderer takes a picture the first
// time a figure needs it, at most kPicturesPerFrame a frame; once every cell is taken, the one
// unused for longest is taken over. Owned by the Renderer; needs its GL context.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/render/Bounds.h"
#include "engine/render/CardView.h"

namespace engine::gl {

class Program;
struct GpuMesh;

class ImpostorAtlas {
public:
    static constexpr int kCellPixels = 64;
    static constexpr int kAtlasPixels = 2048;
    static constexpr int kCellsPerRow = kAtlasPixels / kCellPixels;
    static constexpr int kCellCount = kCellsPerRow * kCellsPerRow;
    static constexpr int kPicturesPerFrame = 64;

    // One part of the figure, in the space of the figure's root.
    struct Part {
        GpuMesh* mesh = nullptr;
        Matrix4x4 rootFromPart{1.0f};
        Bounds bounds;  // the mesh's own
        int slot = 0;   // its colour slot
        bool vertexColors = false;
    };
    // A picture: the square it covers in the card's plane, in root units from the root's origin
    // along the frame's right and up, and the part of it the figure covers (from -1 to 1 across
    // the square, with a texel to spare), which is all a card needs to draw.
    struct Cell {
        std::uint64_t key = 0;
        Vector2 center{0.0f};
        float halfSize = 0.0f;
        Vector4 used{-1.0f, -1.0f, 1.0f, 1.0f};  // left, bottom, right, top
        std::int64_t lastUsed = -1;
    };

    ImpostorAtlas();
    ~ImpostorAtlas();
    ImpostorAtlas(const ImpostorAtlas&) = delete;
    ImpostorAtlas& operator=(const ImpostorAtlas&) = delete;

    // Starts the frame's allowance of pictures.
    void BeginFrame(std::int64_t frame);
    // The cell showing `key`, marked as used this frame; null when there is no such picture.
    const Cell* Find(std::uint64_t key);
    // Whether the frame's allowance has room for another picture.
    bool CanTakePicture() const { return picturesThisFrame_ < kPicturesPerFrame; }
    // Draws `parts` seen along `frame` (in the root's space) into a cell for `key`, taking over
    // the cell unused for longest when every one is taken; null when all were used this frame or
    // the frame's allowance is spent. Changes the bound framebuffer, program and viewport.
    const Cell* TakePicture(std::uint64_t key, std::span<const Part> parts, const CardFrame& frame);
    // Where the used part of `cell` lies in the textures: (u0, v0, u1, v1).
    Vector4 TextureRect(const Cell& cell) const;

    std::uint32_t colorTexture() const { return colorTexture_; }
    std::uint32_t normalTexture() const { return normalTexture_; }
    int picturesThisFrame() const { return picturesThisFrame_; }
    std::size_t cellsTaken() const { return index_.size(); }

private:
    int FreeCell();

    std::unique_ptr<Program> program_;
    std::uint32_t colorTexture_ = 0;
    std::uint32_t normalTexture_ = 0;
    // One cell's worth to draw into, copied into the atlas afterwards.
    std::uint32_t framebuffer_ = 0;
    std::uint32_t pictureColor_ = 0;
    std::uint32_t pictureNormal_ = 0;
    std::uint32_t pictureDepth_ = 0;
    std::vector<Cell> cells_;
    std::unordered_map<std::uint64_t, int> index_;
    std::int64_t frame_ = 0;
    int picturesThisFrame_ = 0;
};

}  // namespace engine::gl
