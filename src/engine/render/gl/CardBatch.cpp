/*
 * Gathers quads as four vertices each in two CPU lists, one for the view and one for the shadow
 * map, and draws each list with one indexed call. A pass runs Clear, the Add calls, Upload and
 * then the draws. The draw counts come from the CPU lists, so a card added after Upload would be
 * counted without its data being in the GL. Both vertex arrays share one index buffer, which only
 * grows, since the index pattern depends on nothing but the card's number.
 */
#include "engine/render/gl/CardBatch.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>

namespace engine::gl {

namespace {

// The GL records the buffer bound to GL_ARRAY_BUFFER into the vertex array bound at this moment,
// so both must be bound before the call.
void FloatAttribute(GLuint location, GLint size, GLsizei stride, std::size_t offset) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offset));
}

// The integer form of the call hands the bits over unchanged; glVertexAttribPointer would turn
// them into floats, and packed bytes must survive exactly.
void WholeAttribute(GLuint location, GLsizei stride, std::size_t offset) {
    glEnableVertexAttribArray(location);
    glVertexAttribIPointer(location, 4, GL_UNSIGNED_INT, stride,
                           reinterpret_cast<const void*>(offset));
}

// Takes (u0, v0, u1, v1) and keeps the order of Corners: (0, 0, 0.5, 0.25) gives (0, 0), (0.5, 0),
// (0, 0.25), (0.5, 0.25).
std::array<Vector2, 4> TexelCorners(Vector4 texels) {
    return {Vector2(texels.x, texels.y), Vector2(texels.z, texels.y), Vector2(texels.x, texels.w),
            Vector2(texels.z, texels.w)};
}

}  // namespace

CardBatch::CardBatch() {
    glGenBuffers(1, &indexBuffer_);
    glGenVertexArrays(1, &viewArray_);
    glGenBuffers(1, &viewBuffer_);
    glBindVertexArray(viewArray_);
    glBindBuffer(GL_ARRAY_BUFFER, viewBuffer_);
    constexpr auto kView = static_cast<GLsizei>(sizeof(ViewVertex));
    FloatAttribute(0, 3, kView, offsetof(ViewVertex, position));
    FloatAttribute(1, 2, kView, offsetof(ViewVertex, texel));
    FloatAttribute(2, 3, kView, offsetof(ViewVertex, toLight));
    FloatAttribute(3, 3, kView, offsetof(ViewVertex, up));
    FloatAttribute(4, 4, kView, offsetof(ViewVertex, shadowPlace));
    WholeAttribute(5, kView, offsetof(ViewVertex, colors));
    WholeAttribute(6, kView, offsetof(ViewVertex, emissions));
    // The element buffer belongs to the vertex array's state, so it is bound while viewArray_
    // still is.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);

    glGenVertexArrays(1, &shadowArray_);
    glGenBuffers(1, &shadowBuffer_);
    glBindVertexArray(shadowArray_);
    glBindBuffer(GL_ARRAY_BUFFER, shadowBuffer_);
    constexpr auto kShadow = static_cast<GLsizei>(sizeof(ShadowVertex));
    FloatAttribute(0, 3, kShadow, offsetof(ShadowVertex, position));
    FloatAttribute(1, 2, kShadow, offsetof(ShadowVertex, texel));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

CardBatch::~CardBatch() {
    glDeleteVertexArrays(1, &viewArray_);
    glDeleteVertexArrays(1, &shadowArray_);
    glDeleteBuffers(1, &viewBuffer_);
    glDeleteBuffers(1, &shadowBuffer_);
    glDeleteBuffers(1, &indexBuffer_);
}

std::uint32_t CardBatch::Pack(const Color& color) {
    // Adding 0.5 rounds to the nearest byte. The colour (1, 0.5, 0) gives 255, 128 and 0, packed
    // as 0x0080FF; alpha is dropped.
    const auto byte = [](float value) {
        return static_cast<std::uint32_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
    };
    return byte(color.r) | (byte(color.g) << 8) | (byte(color.b) << 16);
}

void CardBatch::Clear() {
    view_.clear();
    shadow_.clear();
}

// The whole look is repeated at the four corners, because one draw call covers cards of different
// looks.
void CardBatch::AddViewCard(const Corners& corners, const Corners& shadowPlaces, Vector4 texels,
                            const Look& look) {
    const std::array<Vector2, 4> uv = TexelCorners(texels);
    for (std::size_t i = 0; i < 4; ++i) {
        view_.push_back({corners[i], uv[i], look.toLight, look.up,
                         Vector4(shadowPlaces[i], look.receivesShadows ? 1.0f : 0.0f), look.colors,
                         look.emissions});
    }
}

void CardBatch::AddShadowCard(const Corners& corners, Vector4 texels) {
    const std::array<Vector2, 4> uv = TexelCorners(texels);
    for (std::size_t i = 0; i < 4; ++i) {
        shadow_.push_back({corners[i], uv[i]});
    }
}

void CardBatch::GrowIndices(std::size_t cards) {
    if (cards <= indexCards_) {
        return;
    }
    // At least doubling keeps rebuilds rare: with 100 cards covered, a request for 101 builds 200.
    indexCards_ = std::max(cards, indexCards_ * 2);
    std::vector<std::uint32_t> indices;
    indices.reserve(indexCards_ * 6);
    for (std::uint32_t card = 0; card < indexCards_; ++card) {
        // Card 1 starts at vertex 4 and gets 4, 5, 6 and 6, 5, 7: two triangles of the same
        // winding that share the edge 5-6.
        const std::uint32_t first = card * 4;
        indices.insert(indices.end(),
                       {first, first + 1, first + 2, first + 2, first + 1, first + 3});
    }
    // Both vertex arrays hold this buffer as their element buffer.
    glBindVertexArray(0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

// The indices must cover the longer list, as both draws read them from the start. An empty list
// leaves old data in its buffer, which is not drawn because the draw returns early too.
void CardBatch::Upload() {
    GrowIndices(std::max(viewCards(), shadowCards()));
    if (!view_.empty()) {
        glBindBuffer(GL_ARRAY_BUFFER, viewBuffer_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(view_.size() * sizeof(ViewVertex)),
                     view_.data(), GL_STREAM_DRAW);
    }
    if (!shadow_.empty()) {
        glBindBuffer(GL_ARRAY_BUFFER, shadowBuffer_);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(shadow_.size() * sizeof(ShadowVertex)), shadow_.data(),
                     GL_STREAM_DRAW);
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void CardBatch::DrawView() const {
    if (view_.empty()) {
        return;
    }
    glBindVertexArray(viewArray_);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(viewCards() * 6), GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
}

void CardBatch::DrawShadow() const {
    if (shadow_.empty()) {
        return;
    }
    glBindVertexArray(shadowArray_);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(shadowCards() * 6), GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
}

}  // namespace engine::gl
