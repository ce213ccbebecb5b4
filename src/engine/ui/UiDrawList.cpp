/*
 * Gathers the geometry of successive draws into shared vertex and index arrays, with batches
 * marking consecutive index ranges. Only the last batch can grow, so merging never changes the
 * drawing order.
 */
#include "engine/ui/UiDrawList.h"

#include <algorithm>
#include <cmath>

namespace engine {

void UiDrawList::Clear() {
    vertices_.clear();
    indices_.clear();
    batches_.clear();
}

void UiDrawList::Append(const UiTexture& texture, const UiRect* clip, const UiVertex* vertices,
                        std::size_t vertexCount, const std::uint32_t* indices,
                        std::size_t indexCount) {
    // Returning early keeps empty batches out of the list.
    if (vertexCount == 0 || indexCount == 0) {
        return;
    }
    const bool clipped = clip != nullptr;
    const bool sameBatch = !batches_.empty() && batches_.back().texture == texture &&
                           batches_.back().clipped == clipped &&
                           (!clipped || batches_.back().clip == *clip);
    if (!sameBatch) {
        UiDrawBatch batch;
        batch.texture = texture;
        batch.clipped = clipped;
        batch.clip = clipped ? *clip : UiRect{};
        batch.firstIndex = static_cast<std::uint32_t>(indices_.size());
        batches_.push_back(batch);
    }
    // Indices are rebased onto the shared array: after 4 stored vertices, 0, 1, 2 become 4, 5, 6.
    // The source must not point into this list's own vertices, since the insert may move them.
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    vertices_.insert(vertices_.end(), vertices, vertices + vertexCount);
    for (std::size_t i = 0; i < indexCount; ++i) {
        indices_.push_back(base + indices[i]);
    }
    batches_.back().indexCount += static_cast<std::uint32_t>(indexCount);
}

// Rounds each channel to a byte, red lowest: (1, 0.5, 0, 1) packs to 0xFF0080FF, as 127.5 rounds
// to 128.
std::uint32_t PackColor(const Color& color) {
    const auto channel = [](float value) {
        // NaN fails both comparisons and lands on 0.
        const float clamped = value > 0.0f ? std::min(value, 1.0f) : 0.0f;
        return static_cast<std::uint32_t>(std::lround(clamped * 255.0f));
    };
    return channel(color.r) | (channel(color.g) << 8) | (channel(color.b) << 16) |
           (channel(color.a) << 24);
}

}  // namespace engine
