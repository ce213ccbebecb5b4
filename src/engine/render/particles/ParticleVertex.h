// One live particle as the renderer draws it: a camera-facing quad centred on a world position.
// Particle systems own the arrays of these; the renderer only reads them for the current frame.
#pragma once

#include "engine/math/Math.h"

namespace engine {

struct ParticleVertex {
    Vector3 position{0.0f};  // world space
    float size = 1.0f;       // edge length of the quad in world units
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    float rotationDegrees = 0.0f;  // turn of the quad about the view direction
};

}  // namespace engine
