// Turns each pointer's state in a frame into pointer events: Move when it moved, Down when it
// went down, BeginDrag once a held pointer is dragThreshold pixels or more from where it went
// down, Drag for every later movement while held, and at the release EndDrag (after a last Drag
// for movement in that frame) then Up. A pointer that moves less than the threshold before it is
// released never drags. Owned by Input.
#pragma once

#include <span>
#include <vector>

#include "engine/input/PointerEvent.h"
#include "engine/math/Math.h"

namespace engine {

// One pointer's state in the current frame. A pointer changes at most once per frame, so at
// most one of pressed and released is set.
struct PointerSample {
    int pointerId = kMousePointerId;
    Vector2 position{0.0f};
    Vector2 delta{0.0f};
    bool pressed = false;   // went down this frame
    bool held = false;      // is down (including the frame it went down)
    bool released = false;  // went up this frame
    bool canceled = false;  // released because the system took it away
};

class PointerGestures {
public:
    static constexpr float kDefaultDragThreshold = 10.0f;

    float dragThreshold() const { return dragThreshold_; }
    // Negative thresholds count as 0: every movement of a held pointer drags.
    void SetDragThreshold(float pixels) { dragThreshold_ = pixels > 0.0f ? pixels : 0.0f; }

    // The events of one frame, pointer by pointer in the order of `samples`.
    std::vector<PointerEvent> Update(std::span<const PointerSample> samples);

private:
    struct Press {
        int pointerId = kMousePointerId;
        Vector2 pressPosition{0.0f};
        bool dragging = false;
    };

    void UpdateOne(const PointerSample& sample, std::vector<PointerEvent>& events);

    float dragThreshold_ = kDefaultDragThreshold;
    std::vector<Press> presses_;
};

}  // namespace engine
