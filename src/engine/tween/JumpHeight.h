// The hops of a jump, as a pure function of time: each hop is half a sine wave.
#pragma once

namespace engine {

// Height above the straight path at time fraction t in [0, 1] for `jumps` equal hops of height
// `power` (fewer than 1 hop counts as 1). Exactly zero at t = 0, between hops and at t = 1.
float JumpHeight(float power, int jumps, float t);

}  // namespace engine
