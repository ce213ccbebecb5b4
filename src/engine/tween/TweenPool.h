// The storage of every tween slot. Slots live in fixed-size chunks, so a slot never moves (not even
// while the pool grows under a running callback), and freed slots are reused: once warmed up,
// making a tween allocates nothing. Owned by the Tweens service.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/tween/TweenSlot.h"

namespace engine::detail {

class TweenPool {
public:
    // An Alive slot with default contents.
    std::uint32_t Acquire();
    // Marks the slot killed: handles to it read dead from now on, but its contents stay until
    // Release, so code that is running one of its callbacks is safe.
    void MarkKilled(std::uint32_t index);
    // Clears a killed slot and makes it available again.
    void Release(std::uint32_t index);

    TweenSlot& operator[](std::uint32_t index) {
        return chunks_[index >> kChunkBits][index & kMask];
    }
    const TweenSlot& operator[](std::uint32_t index) const {
        return chunks_[index >> kChunkBits][index & kMask];
    }
    // The live slot a handle names, or null.
    TweenSlot* Find(std::uint32_t index, std::uint32_t generation);
    const TweenSlot* Find(std::uint32_t index, std::uint32_t generation) const;

    // Empties every slot (their callbacks are destroyed, not run); handles to them read dead.
    void Clear();

    std::size_t Capacity() const { return chunks_.size() * kChunkSize; }
    void Reserve(std::size_t slots);

private:
    static constexpr std::uint32_t kChunkBits = 8;
    static constexpr std::uint32_t kChunkSize = 1u << kChunkBits;
    static constexpr std::uint32_t kMask = kChunkSize - 1;

    void Grow();

    std::vector<std::unique_ptr<TweenSlot[]>> chunks_;
    std::vector<std::uint32_t> free_;
};

}  // namespace engine::detail
