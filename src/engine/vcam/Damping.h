// Frame-rate independent smoothing shared by the camera bodies.
#pragma once

namespace engine {

// The part of the remaining gap to close this frame when `dampingSeconds` is the time in which a
// gap shrinks to 1% of its size. 0 (or less) means rigid: the whole gap at once.
float DampFraction(float dampingSeconds, float deltaTime);

}  // namespace engine
