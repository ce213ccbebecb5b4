// The way a punch moves its value away from the start, as a pure function of progress.
#pragma once

#include "engine/math/Math.h"

namespace engine {

// Offset from the start at progress p in [0, 1]: `oscillations` swings towards `strength` that
// fade linearly to nothing, swinging back past the start by `elasticity` (0..1) of the forward
// swing. Zero at p = 0 and exactly zero at p = 1; never beyond `strength` on any axis.
Vector3 PunchOffset(Vector3 strength, float oscillations, float elasticity, float progress);

}  // namespace engine
