/*
 * Picks a random birth position and flight direction for one particle in the emitter's own frame.
 * Sample chooses the sampler for the shape, then stretches the position alone by the scale, so
 * directions stay unit length.
 */
#include "engine/render/particles/ParticleShape.h"

#include <algorithm>
#include <cmath>

#include "engine/time/Random.h"

namespace engine {

// Matches exactly, case included; an unknown name returns false and leaves `out` as it was.
bool EnumFromName(std::string_view name, EmitterShape& out) {
    if (name == "Sphere") {
        out = EmitterShape::Sphere;
    } else if (name == "Hemisphere") {
        out = EmitterShape::Hemisphere;
    } else if (name == "Cone") {
        out = EmitterShape::Cone;
    } else if (name == "Box") {
        out = EmitterShape::Box;
    } else {
        return false;
    }
    return true;
}

namespace {

constexpr float kMaximumConeAngle = 89.0f;

ParticleSpawn SampleBall(float radius, Random& random) {
    const Vector3 point = random.insideUnitSphere();
    const float length = glm::length(point);
    // A point at the very centre has no outward direction of its own.
    const Vector3 direction = length > 1e-4f ? point / length : random.onUnitSphere();
    return {point * radius, direction};
}

ParticleSpawn SampleCone(float radius, float angleDegrees, Random& random) {
    const Vector2 disc = random.insideUnitCircle();
    // The clamp keeps the tangent finite, as it grows without bound towards 90. At 45 degrees
    // spread is 1: a rim point tilts 45 degrees, one halfway out about 27.
    const float spread = std::tan(glm::radians(std::clamp(angleDegrees, 0.0f, kMaximumConeAngle)));
    return {Vector3(disc * radius, 0.0f), glm::normalize(Vector3(disc * spread, 1.0f))};
}

}  // namespace

ParticleSpawn ParticleShape::Sample(Vector3 scale, Random& random) const {
    ParticleSpawn spawn;
    switch (shapeType) {
        case EmitterShape::Sphere:
            spawn = SampleBall(radius, random);
            break;
        case EmitterShape::Hemisphere:
            spawn = SampleBall(radius, random);
            // Folds the lower half up. Position and direction are mirrored together, so the
            // particle still flies away from the centre.
            spawn.position.z = std::fabs(spawn.position.z);
            spawn.direction.z = std::fabs(spawn.direction.z);
            break;
        case EmitterShape::Cone:
            spawn = SampleCone(radius, angle, random);
            break;
        case EmitterShape::Box: {
            const Vector3 unit{random.value() - 0.5f, random.value() - 0.5f, random.value() - 0.5f};
            // The direction keeps its default, +Z.
            spawn.position = unit * boxSize;
            break;
        }
    }
    spawn.position *= scale;
    return spawn;
}

}  // namespace engine
