// One finger on the screen as game code sees it during a frame.
#pragma once

#include "engine/math/Math.h"

namespace engine {

// Began: went down this frame. Moved: moved this frame. Stationary: held still. Ended/Canceled:
// lifted (or taken away by the system) this frame; the touch is gone the frame after.
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position{0.0f};
    // Movement since the previous frame; zero in the frame the touch began.
    Vector2 deltaPosition{0.0f};
    TouchPhase phase = TouchPhase::Began;

    friend bool operator==(const Touch&, const Touch&) = default;
};

}  // namespace engine
