// One shake sent by an ImpulseSource: a kick along `velocity` that swings back and forth
// `frequency` times a second and dies away to nothing over `duration` seconds of game time.
#pragma once

#include "engine/math/Math.h"

namespace engine {

struct Impulse {
    Vector3 velocity{0.0f};  // direction and size of the largest swing, world units
    double startTime = 0.0;  // game time it was sent
    float duration = 0.5f;
    float frequency = 12.0f;  // 0 or less: a single push out and back

    // The offset `age` seconds after it was sent: zero at the start, never larger than the
    // velocity, and exactly zero from `duration` on.
    Vector3 DisplacementAt(double age) const;
    bool IsOverAt(double age) const { return !(age < static_cast<double>(duration)); }
};

}  // namespace engine
