// Draws the UI's batched draw list over the finished 3D frame: one draw call per batch, alpha
// blended, without depth or culling. It owns the GL copies of what the batches sample: the glyph
// atlas (uploaded again whenever it changed), the sprites it loaded from the sprite folder by
// name, and a white texture for sprites that are missing. Render textures stay the renderer's.
// The Application owns it in windowed and screenshot runs; it needs the GL context current for
// its whole life.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>
#include <unordered_map>

#include "engine/ui/UiDrawList.h"

namespace engine {

class UiSystem;

namespace gl {
class Program;
}

struct UiRendererDesc {
    // Sprites are PNG files here, named as the UI names them: "Coin" is <folder>/Coin.png.
    std::filesystem::path spriteFolder;
};

struct UiRenderStats {
    int drawCalls = 0;
    int triangles = 0;
    int atlasUploads = 0;  // over the renderer's life
};

class UiRenderer {
public:
    // Compiles the program; throws std::runtime_error when the driver cannot.
    explicit UiRenderer(UiRendererDesc desc = {});
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // Draws `list` into the bound framebuffer, `width` x `height` pixels, with the atlas and
    // sprite names of `ui`. The GL state it changes (blending, depth, culling, scissor, bindings)
    // is as it found it afterwards.
    void Draw(UiSystem& ui, const UiDrawList& list, int width, int height);

    const UiRenderStats& stats() const { return stats_; }

private:
    void UploadAtlas(UiSystem& ui);
    std::uint32_t TextureFor(UiSystem& ui, const UiTexture& texture);
    std::uint32_t SpriteTexture(UiSystem& ui, std::uint32_t id);
    // The GL texture of <spriteFolder>/<name>.png, or 0 when it is missing or unreadable.
    std::uint32_t LoadSprite(std::string_view name, int& width, int& height) const;

    UiRendererDesc desc_;
    std::unique_ptr<gl::Program> program_;
    std::uint32_t vertexArray_ = 0;
    std::uint32_t vertexBuffer_ = 0;
    std::uint32_t indexBuffer_ = 0;
    std::size_t vertexCapacity_ = 0;  // bytes
    std::size_t indexCapacity_ = 0;   // bytes
    std::uint32_t atlasTexture_ = 0;
    int atlasSize_ = 0;
    std::uint64_t atlasVersion_ = 0;
    std::uint32_t whiteTexture_ = 0;
    // By sprite id; missing sprites map to the white texture, so each is looked for once.
    std::unordered_map<std::uint32_t, std::uint32_t> sprites_;
    UiRenderStats stats_;
};

}  // namespace engine
