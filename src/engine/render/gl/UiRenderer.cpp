/*
 * Draws a UI draw list over the finished frame, batch by batch in list order, with one shader for
 * glyphs, sprites and render textures alike. Each draw saves the GL state it touches, brings the
 * glyph atlas up to date, streams vertices and indices into growing buffers, then binds a texture
 * and scissor box per batch. Sprites are loaded from disk the first time a batch uses them and
 * kept by id until destruction; one white pixel stands in wherever a texture is missing.
 * Construction, drawing and destruction all need a current GL context.
 */
#include "engine/render/gl/UiRenderer.h"

#include <epoxy/gl.h>
#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/gl/Program.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

// Two position floats, two uv floats and four colour bytes leave no padding; a changed struct
// stops the build here until the attribute pointers in the constructor follow.
static_assert(sizeof(UiVertex) == 20, "the vertex layout below reads 2 + 2 floats and 4 bytes");

// Positions are pixels from the bottom left: on a target 800 wide, x = 200 becomes 200 * 2 / 800 -
// 1 = -0.5 and x = 800 becomes 1. This is the same origin glScissor uses, so clip rects need no
// flip.
constexpr const char* kVertexSource = R"(#version 330 core
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec4 color;
uniform vec2 screenSize;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = uv;
    vColor = color;
    gl_Position = vec4(position * 2.0 / screenSize - 1.0, 0.0, 1.0);
}
)";

// Vertex colour multiplies the texel, so the white texture gives plain coloured shapes and the
// atlas gives tinted text without a second program.
constexpr const char* kFragmentSource = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D image;
out vec4 fragColor;
void main() {
    fragColor = vColor * texture(image, vUv);
}
)";

// What the pass changes, read before and put back after, so the passes around it (the 3D
// renderer's next frame, the console's overlay) find the state they left.
class SavedGlState {
public:
    // The constructor only reads state, except that it leaves texture unit 0 active; UploadAtlas
    // and the sprite loads during the draw rely on that.
    SavedGlState() {
        blend_ = glIsEnabled(GL_BLEND) == GL_TRUE;
        depthTest_ = glIsEnabled(GL_DEPTH_TEST) == GL_TRUE;
        cullFace_ = glIsEnabled(GL_CULL_FACE) == GL_TRUE;
        scissorTest_ = glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
        glGetIntegerv(GL_SCISSOR_BOX, scissorBox_);
        glGetIntegerv(GL_BLEND_SRC_RGB, &blendSrcRgb_);
        glGetIntegerv(GL_BLEND_DST_RGB, &blendDstRgb_);
        glGetIntegerv(GL_BLEND_SRC_ALPHA, &blendSrcAlpha_);
        glGetIntegerv(GL_BLEND_DST_ALPHA, &blendDstAlpha_);
        glGetIntegerv(GL_BLEND_EQUATION_RGB, &blendEquationRgb_);
        glGetIntegerv(GL_BLEND_EQUATION_ALPHA, &blendEquationAlpha_);
        glGetIntegerv(GL_CURRENT_PROGRAM, &program_);
        glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vertexArray_);
        glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer_);
        glGetIntegerv(GL_ACTIVE_TEXTURE, &activeTexture_);
        // The active unit has been read by now, so switching is harmless. The 2D binding query
        // answers for the active unit, and unit 0 is the one the pass binds to.
        glActiveTexture(GL_TEXTURE0);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture_);
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &unpackAlignment_);
    }

    ~SavedGlState() {
        Enable(GL_BLEND, blend_);
        Enable(GL_DEPTH_TEST, depthTest_);
        Enable(GL_CULL_FACE, cullFace_);
        Enable(GL_SCISSOR_TEST, scissorTest_);
        glScissor(scissorBox_[0], scissorBox_[1], scissorBox_[2], scissorBox_[3]);
        glBlendFuncSeparate(static_cast<GLenum>(blendSrcRgb_), static_cast<GLenum>(blendDstRgb_),
                            static_cast<GLenum>(blendSrcAlpha_),
                            static_cast<GLenum>(blendDstAlpha_));
        glBlendEquationSeparate(static_cast<GLenum>(blendEquationRgb_),
                                static_cast<GLenum>(blendEquationAlpha_));
        glUseProgram(static_cast<GLuint>(program_));
        // The element buffer belongs to the vertex array, so binding the array restores it.
        glBindVertexArray(static_cast<GLuint>(vertexArray_));
        glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(arrayBuffer_));
        // Unit 0 must still be active here, so its binding goes back before the caller's active
        // unit is selected again.
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture_));
        glActiveTexture(static_cast<GLenum>(activeTexture_));
        glPixelStorei(GL_UNPACK_ALIGNMENT, unpackAlignment_);
    }

    SavedGlState(const SavedGlState&) = delete;
    SavedGlState& operator=(const SavedGlState&) = delete;

private:
    static void Enable(GLenum capability, bool on) {
        if (on) {
            glEnable(capability);
        } else {
            glDisable(capability);
        }
    }

    bool blend_ = false;
    bool depthTest_ = false;
    bool cullFace_ = false;
    bool scissorTest_ = false;
    GLint scissorBox_[4] = {0, 0, 0, 0};
    GLint blendSrcRgb_ = GL_ONE;
    GLint blendDstRgb_ = GL_ZERO;
    GLint blendSrcAlpha_ = GL_ONE;
    GLint blendDstAlpha_ = GL_ZERO;
    GLint blendEquationRgb_ = GL_FUNC_ADD;
    GLint blendEquationAlpha_ = GL_FUNC_ADD;
    GLint program_ = 0;
    GLint vertexArray_ = 0;
    GLint arrayBuffer_ = 0;
    GLint activeTexture_ = GL_TEXTURE0;
    GLint texture_ = 0;
    GLint unpackAlignment_ = 4;
};

// Creates a texture without mipmaps, hence the linear minifying filter: the GL default expects
// mipmaps and would leave the texture incomplete. It stays bound on the active unit and the unpack
// alignment stays 1, so callers must have saved both. Alignment 1 lets rows of any byte length be
// read without padding.
GLuint MakeTexture(GLint internalFormat, int width, int height, GLenum format, const void* pixels) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, format, GL_UNSIGNED_BYTE,
                 pixels);
    return texture;
}

// The file of a sprite name, or nothing for a name that would leave the folder (an absolute
// path, a ".." step) or is empty.
std::optional<std::filesystem::path> SpriteFile(const std::filesystem::path& folder,
                                                std::string_view name) {
    // A zero byte would cut the path short once it is passed as a C string, and a backslash is a
    // separator on Windows, so either one rejects the name.
    if (folder.empty() || name.empty() || name.find('\0') != std::string_view::npos ||
        name.find('\\') != std::string_view::npos) {
        return std::nullopt;
    }
    // Normalising first folds inner steps, so "a/../b" becomes "b.png" and is accepted, while
    // "a/../../b" becomes "../b.png" and is caught by its leading "..".
    const std::filesystem::path relative =
        std::filesystem::path(std::string(name) + ".png").lexically_normal();
    if (relative.is_absolute() || relative.has_root_path() || relative.empty() ||
        *relative.begin() == "..") {
        return std::nullopt;
    }
    return folder / relative;
}

// The scissor box of a clip rect: every pixel the rect touches, none outside the target.
void Scissor(const UiRect& clip, int width, int height) {
    // Rounding outwards keeps partly covered pixels: edges at 10.4 and 20.2 give 10 and 21, a box
    // 11 wide. Right and top are clamped from left and bottom upwards, so a rect wholly outside
    // the target gives a zero size, not a negative one, which glScissor rejects.
    const int left = std::clamp(static_cast<int>(std::floor(clip.x)), 0, width);
    const int bottom = std::clamp(static_cast<int>(std::floor(clip.y)), 0, height);
    const int right = std::clamp(static_cast<int>(std::ceil(clip.xMax())), left, width);
    const int top = std::clamp(static_cast<int>(std::ceil(clip.yMax())), bottom, height);
    glScissor(left, bottom, right - left, top - bottom);
}

}  // namespace

UiRenderer::UiRenderer(UiRendererDesc desc)
    : desc_(std::move(desc)),
      program_(std::make_unique<gl::Program>("UI", kVertexSource, kFragmentSource)) {
    // The constructor puts back just the bindings it changes, on whichever texture unit is active,
    // since it never switches units.
    GLint previousArray = 0;
    GLint previousBuffer = 0;
    GLint previousTexture = 0;
    GLint previousAlignment = 4;
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &previousArray);
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &previousBuffer);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previousTexture);
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &previousAlignment);

    glGenVertexArrays(1, &vertexArray_);
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    // The vertex array records this element buffer and the attribute pointers below, so Draw only
    // has to bind the array to get them all.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<const void*>(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<const void*>(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    // Colour bytes are normalised, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(UiVertex),
                          reinterpret_cast<const void*>(offsetof(UiVertex, color)));

    // All four bytes are equal, so the byte order of the integer does not matter.
    const std::uint32_t white = 0xFFFFFFFFu;
    whiteTexture_ = MakeTexture(GL_RGBA8, 1, 1, GL_RGBA, &white);

    glBindVertexArray(static_cast<GLuint>(previousArray));
    glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(previousBuffer));
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previousTexture));
    glPixelStorei(GL_UNPACK_ALIGNMENT, previousAlignment);
}

UiRenderer::~UiRenderer() {
    for (const auto& [id, texture] : sprites_) {
        // Sprites that failed to load share the white texture in this map; it is skipped here and
        // deleted once after the loop.
        if (texture != whiteTexture_) {
            glDeleteTextures(1, &texture);
        }
    }
    glDeleteTextures(1, &whiteTexture_);
    if (atlasTexture_ != 0) {
        glDeleteTextures(1, &atlasTexture_);
    }
    glDeleteBuffers(1, &indexBuffer_);
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteVertexArrays(1, &vertexArray_);
}

// The counts for draw calls and triangles restart with each call, even one that returns early,
// while atlasUploads keeps adding up. An empty list or target returns before any GL state is
// touched.
void UiRenderer::Draw(UiSystem& ui, const UiDrawList& list, int width, int height) {
    stats_.drawCalls = 0;
    stats_.triangles = 0;
    if (list.empty() || width <= 0 || height <= 0) {
        return;
    }
    // Its destructor restores the state when the scope ends, also if something below throws.
    const SavedGlState saved;
    glEnable(GL_BLEND);
    // Colour blends over the frame as usual; alpha adds coverage, so an opaque frame stays
    // opaque where the UI is translucent.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBlendEquation(GL_FUNC_ADD);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);

    UploadAtlas(ui);

    // Must come before the index upload: the element buffer binding is part of the vertex array,
    // so with another array bound the indices would go into that one's buffer.
    glBindVertexArray(vertexArray_);
    const std::size_t vertexBytes = list.vertices().size() * sizeof(UiVertex);
    const std::size_t indexBytes = list.indices().size() * sizeof(std::uint32_t);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    // Storage at least doubles when it must grow, so slowly growing lists rarely reallocate: from
    // 1000 bytes, a need of 1100 gives 2000 and a need of 5000 gives 5000. Capacity never shrinks,
    // and the old contents can be dropped because the whole list is uploaded each time.
    if (vertexBytes > vertexCapacity_) {
        vertexCapacity_ = std::max(vertexBytes, vertexCapacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCapacity_), nullptr,
                     GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertexBytes),
                    list.vertices().data());
    if (indexBytes > indexCapacity_) {
        indexCapacity_ = std::max(indexBytes, indexCapacity_ * 2);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexCapacity_), nullptr,
                     GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(indexBytes),
                    list.indices().data());

    program_->Use();
    program_->Set("image", 0);
    program_->Set("screenSize", Vector2{static_cast<float>(width), static_cast<float>(height)});
    glActiveTexture(GL_TEXTURE0);
    // Mirrors the GL scissor switch, which was turned off above, so it is toggled only where
    // clipped and unclipped batches meet. Neighbouring clipped batches just move the box.
    bool scissoring = false;
    // With depth testing off, later batches blend over earlier ones, so reordering them to save
    // texture changes would alter the picture.
    for (const UiDrawBatch& batch : list.batches()) {
        if (batch.indexCount == 0) {
            continue;
        }
        if (batch.clipped) {
            if (!scissoring) {
                glEnable(GL_SCISSOR_TEST);
                scissoring = true;
            }
            Scissor(batch.clip, width, height);
        } else if (scissoring) {
            glDisable(GL_SCISSOR_TEST);
            scissoring = false;
        }
        // TextureFor may load a sprite and bind it along the way; it finishes before this bind, so
        // the batch still gets the right texture.
        glBindTexture(GL_TEXTURE_2D, TextureFor(ui, batch.texture));
        // With an element buffer bound, the pointer argument is a byte offset: firstIndex 6 starts
        // at byte 24.
        glDrawElements(
            GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_INT,
            reinterpret_cast<const void*>(std::size_t{batch.firstIndex} * sizeof(std::uint32_t)));
        ++stats_.drawCalls;
        stats_.triangles += static_cast<int>(batch.indexCount / 3);
    }
}

// Does nothing while size and version match the last upload. A changed size needs a new texture,
// since glTexSubImage2D cannot resize one; a changed version alone rewrites all the pixels in
// place.
void UiRenderer::UploadAtlas(UiSystem& ui) {
    const GlyphAtlas& atlas = ui.atlas();
    if (atlasTexture_ != 0 && atlas.size() == atlasSize_ && atlas.version() == atlasVersion_) {
        return;
    }
    if (atlasTexture_ == 0 || atlas.size() != atlasSize_) {
        if (atlasTexture_ != 0) {
            glDeleteTextures(1, &atlasTexture_);
        }
        atlasTexture_ =
            MakeTexture(GL_R8, atlas.size(), atlas.size(), GL_RED, atlas.pixels().data());
        // One channel of coverage reads as white with that alpha.
        const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
        // Applies to the texture MakeTexture left bound. A coverage byte of 128 then samples as
        // (1, 1, 1, 0.5), which the vertex colour tints. The swizzle is stored in the texture, so
        // the in-place update below need not repeat it.
        glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
        atlasSize_ = atlas.size();
    } else {
        glBindTexture(GL_TEXTURE_2D, atlasTexture_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, atlas.size(), atlas.size(), GL_RED,
                        GL_UNSIGNED_BYTE, atlas.pixels().data());
    }
    atlasVersion_ = atlas.version();
    ++stats_.atlasUploads;
}

std::uint32_t UiRenderer::TextureFor(UiSystem& ui, const UiTexture& texture) {
    switch (texture.kind) {
        case UiTextureKind::Atlas:
            return atlasTexture_;
        case UiTextureKind::Sprite:
            return SpriteTexture(ui, texture.id);
        case UiTextureKind::RenderTexture:
            // An id that names no texture (yet) shows white rather than breaking the draw.
            return texture.id != 0 && glIsTexture(texture.id) == GL_TRUE ? texture.id
                                                                         : whiteTexture_;
    }
    return whiteTexture_;
}

// Looks the id up in the cache and loads on a miss. Failures are cached too, as the white texture,
// so a missing file is tried and logged once per id and not on every draw; a file added later is
// not picked up by this renderer.
std::uint32_t UiRenderer::SpriteTexture(UiSystem& ui, std::uint32_t id) {
    if (const auto found = sprites_.find(id); found != sprites_.end()) {
        return found->second;
    }
    const std::string& name = ui.textures().Name(id);
    int width = 0;
    int height = 0;
    const std::uint32_t texture = LoadSprite(name, width, height);
    if (texture == 0) {
        sprites_.emplace(id, whiteTexture_);
        return whiteTexture_;
    }
    // The pixel size becomes known only here, so the UI's texture table learns it during the first
    // draw that uses the sprite.
    ui.textures().SetSize(name, {static_cast<float>(width), static_cast<float>(height)});
    sprites_.emplace(id, texture);
    return texture;
}

// Returns 0 on every failure, after logging the reason; callers should use width and height only
// with a nonzero result. On success the caller owns the new texture.
std::uint32_t UiRenderer::LoadSprite(std::string_view name, int& width, int& height) const {
    const std::optional<std::filesystem::path> file = SpriteFile(desc_.spriteFolder, name);
    if (!file) {
        Log::Error("the UI sprite '{}' is not a name inside the sprite folder; it shows white",
                   name);
        return 0;
    }
    std::error_code error;
    // The error_code overload makes a filesystem error count as a missing file where the other
    // overload would throw in the middle of a draw.
    if (!std::filesystem::is_regular_file(*file, error)) {
        Log::Info("the UI sprite '{}' has no file ({}); it shows white", name, file->string());
        return 0;
    }
    int channels = 0;
    // The final 4 asks for RGBA whatever the file holds, so the row size and upload format below
    // are fixed; channels receives the file's own count and is not used further.
    stbi_uc* pixels = stbi_load(file->string().c_str(), &width, &height, &channels, 4);
    if (pixels == nullptr) {
        Log::Error("the UI sprite {} cannot be read ({}); it shows white", file->string(),
                   stbi_failure_reason());
        return 0;
    }
    // Image files list rows from the top; texture rows count up from v = 0 at the bottom.
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> rows(rowBytes * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        // With a height of 3, file row 0 lands in row 2, row 1 stays and row 2 lands in row 0.
        std::memcpy(rows.data() + static_cast<std::size_t>(height - 1 - y) * rowBytes,
                    pixels + static_cast<std::size_t>(y) * rowBytes, rowBytes);
    }
    stbi_image_free(pixels);
    return MakeTexture(GL_RGBA8, width, height, GL_RGBA, rows.data());
}

}  // namespace engine
