// The live particles of one system in a block sized once for its maximum: adding never allocates,
// and a dead particle is replaced by the last one (their order carries no meaning). Owned by its
// ParticleSystem.
#pragma once

#include <span>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

// Position and velocity are in the system's simulation space (see SimulationSpace).
struct Particle {
    Vector3 position{0.0f};
    Vector3 velocity{0.0f};
    float age = 0.0f;
    float lifetime = 1.0f;
    float size = 1.0f;                    // as born; size over lifetime scales it when drawn
    float rotation = 0.0f;                // degrees
    float rotationSpeed = 0.0f;           // degrees per second
    Color color{1.0f, 1.0f, 1.0f, 1.0f};  // as born; colour over lifetime tints it when drawn
};

class ParticlePool {
public:
    // Allocates only when the capacity changes; live particles beyond a smaller one are dropped.
    void SetCapacity(int capacity);
    int capacity() const { return capacity_; }
    int count() const { return static_cast<int>(particles_.size()); }
    bool full() const { return count() >= capacity_; }

    // A default particle at the end; only when not full.
    Particle& Add();
    // Removes every particle whose age has reached its lifetime (within a small margin, since
    // frame steps add up a hair short of round numbers).
    void RemoveExpired();
    void Clear() { particles_.clear(); }

    std::span<Particle> particles() { return particles_; }
    std::span<const Particle> particles() const { return particles_; }

private:
    std::vector<Particle> particles_;  // reserved to capacity_
    int capacity_ = 0;
};

}  // namespace engine
