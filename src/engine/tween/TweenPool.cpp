/*
 * Hands out tween slots by index through a free list that works as a stack, so the index released
 * last is reused first. A slot goes from Acquire through MarkKilled to Release, and it is the kill
 * that changes the generation Find compares.
 */
#include "engine/tween/TweenPool.h"

namespace engine::detail {

std::uint32_t TweenPool::Acquire() {
    if (free_.empty()) {
        Grow();
    }
    const std::uint32_t index = free_.back();
    free_.pop_back();
    (*this)[index].state = SlotState::Alive;
    return index;
}

void TweenPool::MarkKilled(std::uint32_t index) {
    TweenSlot& slot = (*this)[index];
    slot.state = SlotState::Killed;
    // Zero is skipped on wrap-around: 4294967295 is followed by 1.
    if (++slot.generation == 0) {
        slot.generation = 1;
    }
}

void TweenPool::Release(std::uint32_t index) {
    TweenSlot& slot = (*this)[index];
    // A fresh slot starts at generation 1, so without this copy a handle from the slot's first use
    // could match again.
    const std::uint32_t generation = slot.generation;
    slot = TweenSlot{};
    slot.generation = generation;
    free_.push_back(index);
}

TweenSlot* TweenPool::Find(std::uint32_t index, std::uint32_t generation) {
    if (index >= Capacity()) {
        return nullptr;
    }
    TweenSlot& slot = (*this)[index];
    return slot.state == SlotState::Alive && slot.generation == generation ? &slot : nullptr;
}

const TweenSlot* TweenPool::Find(std::uint32_t index, std::uint32_t generation) const {
    return const_cast<TweenPool*>(this)->Find(index, generation);
}

void TweenPool::Clear() {
    for (std::uint32_t index = 0; index < Capacity(); ++index) {
        if ((*this)[index].state == SlotState::Alive) {
            MarkKilled(index);
        }
        TweenSlot& slot = (*this)[index];
        const std::uint32_t generation = slot.generation;
        slot = TweenSlot{};
        slot.generation = generation;
    }
}

void TweenPool::Reserve(std::size_t slots) {
    // Capacity grows by whole chunks of 256, so reserving 300 slots in an empty pool gives 512.
    while (Capacity() < slots) {
        Grow();
    }
}

void TweenPool::Grow() {
    const auto first = static_cast<std::uint32_t>(Capacity());
    chunks_.push_back(std::make_unique<TweenSlot[]>(kChunkSize));
    free_.reserve(Capacity());
    // Pushed in reverse so that the lowest index is handed out first.
    for (std::uint32_t i = kChunkSize; i-- > 0;) {
        free_.push_back(first + i);
    }
}

}  // namespace engine::detail
