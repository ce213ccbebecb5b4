/*
 * Keeps live particles packed at the front of one reserved block, so removal may reorder them but
 * leaves no gaps.
 */
#include "engine/render/particles/ParticlePool.h"

#include <algorithm>
#include <cassert>

#include "engine/time/Time.h"

namespace engine {

void ParticlePool::SetCapacity(int capacity) {
    capacity = std::max(capacity, 0);
    if (capacity == capacity_) {
        return;
    }
    // A new vector, because reserve on the old one would never shrink its block.
    std::vector<Particle> resized;
    resized.reserve(static_cast<std::size_t>(capacity));
    const auto kept = std::min<std::size_t>(particles_.size(), static_cast<std::size_t>(capacity));
    resized.assign(particles_.begin(), particles_.begin() + static_cast<std::ptrdiff_t>(kept));
    particles_ = std::move(resized);
    capacity_ = capacity;
}

Particle& ParticlePool::Add() {
    assert(!full() && "ParticlePool::Add on a full pool");
    // The reference holds only until particles are next removed or the capacity changes.
    return particles_.emplace_back();
}

void ParticlePool::RemoveExpired() {
    constexpr float kMargin = static_cast<float>(Time::kDueMargin);
    for (std::size_t i = 0; i < particles_.size();) {
        if (particles_[i].age + kMargin >= particles_[i].lifetime) {
            // i stays put, because the particle moved in from the end has not been checked yet.
            particles_[i] = particles_.back();
            particles_.pop_back();
        } else {
            ++i;
        }
    }
}

}  // namespace engine
