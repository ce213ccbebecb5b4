/*
 * Draws figures made of parts into small pictures and keeps them in the cells of two atlas
 * textures, one for colour and one for normals, under a 64-bit key. BeginFrame sets the frame that
 * cells are stamped with; a null from Find means that TakePicture has to make the picture. Each
 * picture is drawn into a framebuffer of one cell's size and then copied to its slot. A cell
 * stamped in the current frame is not given to another key, so its picture keeps its place until a
 * later frame.
 */
#include "engine/render/gl/ImpostorAtlas.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <limits>
#include <stdexcept>

#include "engine/render/gl/MeshCache.h"
#include "engine/render/gl/Program.h"
#include "engine/render/gl/Shaders.h"

namespace engine::gl {

namespace {

// Mesh vertices reach the shader as a buffer texture on this unit, apart from unit 0, which the
// copies into the atlas use.
constexpr int kVertexUnit = 1;

// There is a single level, with undefined contents until something is written. GL's default
// minifying filter expects mipmaps and would leave such a texture incomplete.
GLuint MakeTexture(int size) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The alpha holds a slot number and the cells sit side by side: never blend texels.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    return texture;
}

// Rows: the card's right, up and way towards the viewer.
Matrix4x4 CardFromRoot(const CardFrame& frame) {
    Matrix4x4 m(1.0f);
    // glm indexes by column first, so the axes end up in the rows and a product takes the dot of
    // each axis with the point. With right = (0, 0, -1), the root's point (0, 0, -2) lands at x =
    // 2 on the card.
    for (int column = 0; column < 3; ++column) {
        m[column][0] = frame.right[column];
        m[column][1] = frame.up[column];
        m[column][2] = frame.toViewer[column];
    }
    return m;
}

}  // namespace

ImpostorAtlas::ImpostorAtlas()
    : program_(std::make_unique<Program>("picture", kPictureVertex, kPictureFragment)),
      cells_(kCellCount) {
    program_->Use();
    program_->Set("uVertices", kVertexUnit);
    glUseProgram(0);
    colorTexture_ = MakeTexture(kAtlasPixels);
    normalTexture_ = MakeTexture(kAtlasPixels);
    pictureColor_ = MakeTexture(kCellPixels);
    pictureNormal_ = MakeTexture(kCellPixels);
    glGenRenderbuffers(1, &pictureDepth_);
    glBindRenderbuffer(GL_RENDERBUFFER, pictureDepth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, kCellPixels, kCellPixels);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, pictureColor_, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT1, GL_TEXTURE_2D, pictureNormal_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, pictureDepth_);
    const std::array<GLenum, 2> buffers{GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1};
    // The list of draw buffers is part of the framebuffer's state; without it only the first
    // attachment would receive output.
    glDrawBuffers(static_cast<GLsizei>(buffers.size()), buffers.data());
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        throw std::runtime_error("the framebuffer for impostor pictures could not be made");
    }
}

ImpostorAtlas::~ImpostorAtlas() {
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteRenderbuffers(1, &pictureDepth_);
    const std::array<GLuint, 4> textures{colorTexture_, normalTexture_, pictureColor_,
                                         pictureNormal_};
    glDeleteTextures(static_cast<GLsizei>(textures.size()), textures.data());
}

// Frame numbers must grow, because FreeCell takes over only cells stamped with a lower one.
void ImpostorAtlas::BeginFrame(std::int64_t frame) {
    frame_ = frame;
    picturesThisFrame_ = 0;
}

const ImpostorAtlas::Cell* ImpostorAtlas::Find(std::uint64_t key) {
    const auto found = index_.find(key);
    if (found == index_.end()) {
        return nullptr;
    }
    Cell& cell = cells_[static_cast<std::size_t>(found->second)];
    // Looking a picture up counts as using it, which keeps FreeCell from giving its cell away
    // during this frame.
    cell.lastUsed = frame_;
    return &cell;
}

// Returns -1 when the atlas is full and every cell was used this frame. Taking a cell over removes
// its key, so the caller must enter a new key for that slot before the next call; otherwise the
// size of index_ would point at the last cell as if it were free.
int ImpostorAtlas::FreeCell() {
    if (index_.size() < cells_.size()) {
        // Cells are taken in order until the atlas is full, and only taken over after that.
        return static_cast<int>(index_.size());
    }
    int oldest = -1;
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        // In frame 10, cells last used in 10, 7 and 4 yield the third; of equally old ones the
        // first wins.
        if (cells_[i].lastUsed < frame_ &&
            (oldest < 0 ||
             cells_[i].lastUsed < cells_[static_cast<std::size_t>(oldest)].lastUsed)) {
            oldest = static_cast<int>(i);
        }
    }
    if (oldest >= 0) {
        index_.erase(cells_[static_cast<std::size_t>(oldest)].key);
    }
    return oldest;
}

// Returns null, with nothing changed, when no picture may be taken now, there are no parts or no
// cell is free. A key that already has a cell is drawn again in place. Afterwards framebuffer 0 is
// bound, but the viewport, depth, blend, cull and scissor settings stay as set here, so later
// passes must set their own.
const ImpostorAtlas::Cell* ImpostorAtlas::TakePicture(std::uint64_t key,
                                                      std::span<const Part> parts,
                                                      const CardFrame& frame) {
    if (!CanTakePicture() || parts.empty()) {
        return nullptr;
    }
    const Matrix4x4 cardFromRoot = CardFromRoot(frame);
    // The square around every part's box as the card's axes see it, with a texel to spare.
    Vector3 low(std::numeric_limits<float>::max());
    Vector3 high(std::numeric_limits<float>::lowest());
    for (const Part& part : parts) {
        const Bounds box = part.bounds.Transformed(cardFromRoot * part.rootFromPart);
        low = glm::min(low, box.min());
        high = glm::max(high, box.max());
    }
    const auto existing = index_.find(key);
    const int slot = existing != index_.end() ? existing->second : FreeCell();
    if (slot < 0) {
        return nullptr;
    }
    Cell& cell = cells_[static_cast<std::size_t>(slot)];
    cell.key = key;
    cell.center = Vector2(low + high) * 0.5f;
    // The longer side decides, and 1e-4 keeps a figure without extent from causing a division by
    // zero. With cells of 64 pixels, a figure 2 wide and 1 high gets 1 * (1 + 2/64) = 1.03125.
    cell.halfSize = std::max({high.x - low.x, high.y - low.y, 1e-4f}) * 0.5f *
                    (1.0f + 2.0f / static_cast<float>(kCellPixels));
    const float texel = 2.0f / static_cast<float>(kCellPixels);
    // The part of the square that the figure fills, in -1..1, widened by a texel. In the same
    // example the top is 0.5 / 1.03125 + 0.03125, about 0.516, while the right side passes 1 and
    // is clamped.
    const Vector2 usedLow = glm::max((Vector2(low) - cell.center) / cell.halfSize - texel, -1.0f);
    const Vector2 usedHigh = glm::min((Vector2(high) - cell.center) / cell.halfSize + texel, 1.0f);
    cell.used = {usedLow.x, usedLow.y, usedHigh.x, usedHigh.y};
    cell.lastUsed = frame_;
    // Restores the count that FreeCell relies on after it has removed a key.
    index_[key] = slot;
    ++picturesThisFrame_;

    // Orthographic along the card's axes; depth runs from the nearest part to the farthest.
    const float depthPad = 1e-3f + (high.z - low.z) * 0.01f;
    // The card's z grows towards the viewer, so the highest z is the nearest depth. For z from -1
    // to 1 the pad is 0.021 and depth runs from -1.021 to 1.021; the pad also keeps the range
    // above zero for a figure with no depth.
    const float nearDepth = -high.z - depthPad;
    const float farDepth = -low.z + depthPad;
    Matrix4x4 clipFromCard(1.0f);
    clipFromCard[0][0] = 1.0f / cell.halfSize;
    clipFromCard[1][1] = 1.0f / cell.halfSize;
    clipFromCard[2][2] = -2.0f / (farDepth - nearDepth);
    clipFromCard[3][0] = -cell.center.x / cell.halfSize;
    clipFromCard[3][1] = -cell.center.y / cell.halfSize;
    clipFromCard[3][2] = -2.0f * nearDepth / (farDepth - nearDepth) - 1.0f;

    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, kCellPixels, kCellPixels);
    // Clearing obeys the scissor box and the depth mask, so both must be set before glClear or
    // parts of the last picture could remain.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    program_->Use();
    glActiveTexture(GL_TEXTURE0 + kVertexUnit);
    for (const Part& part : parts) {
        const Matrix4x4 cardFromPart = cardFromRoot * part.rootFromPart;
        // The inverse transpose keeps normals perpendicular under uneven scale, and needs a part
        // matrix that can be inverted. The card's matrix only rotates, so it is applied as it is.
        const glm::mat3 normalFromPart =
            glm::mat3(cardFromRoot) * glm::transpose(glm::inverse(glm::mat3(part.rootFromPart)));
        program_->Set("uClipFromPart", clipFromCard * cardFromPart);
        program_->Set("uCardFromPart", cardFromPart);
        program_->Set("uNormalFromPart", Matrix4x4(normalFromPart));
        program_->Set("uVertexColors", part.vertexColors ? 1 : 0);
        program_->Set("uFlatNormals", part.mesh->hasNormals ? 0 : 1);
        // Slots are shifted by one so that the cleared alpha of 0 stays apart from slot 0, which
        // becomes 1/255, an exact byte in RGBA8.
        program_->Set("uSlot", static_cast<float>(part.slot + 1) / 255.0f);
        glBindTexture(GL_TEXTURE_BUFFER, part.mesh->vertexTexture);
        glBindVertexArray(part.mesh->vertexArray);
        glDrawElements(GL_TRIANGLES, part.mesh->indexCount, GL_UNSIGNED_INT, nullptr);
    }
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_BUFFER, 0);

    // Slots fill row by row: with 8 cells per row, slot 10 is column 2 of row 1. TextureRect must
    // use the same layout.
    const GLint x = (slot % kCellsPerRow) * kCellPixels;
    const GLint y = (slot / kCellsPerRow) * kCellPixels;
    glActiveTexture(GL_TEXTURE0);
    for (const auto& [attachment, texture] : {std::pair{GL_COLOR_ATTACHMENT0, colorTexture_},
                                              std::pair{GL_COLOR_ATTACHMENT1, normalTexture_}}) {
        // The copy reads from the attachment chosen here, so the picture's framebuffer has to stay
        // bound until both copies are done.
        glReadBuffer(attachment);
        glBindTexture(GL_TEXTURE_2D, texture);
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, x, y, 0, 0, kCellPixels, kCellPixels);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glUseProgram(0);
    return &cell;
}

// The slot comes from the cell's address, so the cell must be one of cells_, not a copy. With 8
// cells per row and an atlas 8 cells wide, slot 10 starts at (0.25, 0.125); a used area of (-1,
// -0.5, 1, 0.5) gives (0.25, 0.15625, 0.375, 0.21875).
Vector4 ImpostorAtlas::TextureRect(const Cell& cell) const {
    const auto slot = static_cast<int>(&cell - cells_.data());
    constexpr float kCell = static_cast<float>(kCellPixels) / static_cast<float>(kAtlasPixels);
    const float u = static_cast<float>(slot % kCellsPerRow) * kCell;
    const float v = static_cast<float>(slot / kCellsPerRow) * kCell;
    const Vector4 part = (cell.used + 1.0f) * 0.5f * kCell;
    return {u + part.x, v + part.y, u + part.z, v + part.w};
}

}  // namespace engine::gl
