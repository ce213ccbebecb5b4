// The fingers on the screen across frames: applies touch events, then gives every finger its
// phase and movement for the frame. It also picks the primary finger, the one that stands in for
// mouse button 0: the first finger to go down while no other was primary, until it lifts.
// Owned by Input.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "engine/input/EventOutcome.h"
#include "engine/input/RawInputEvent.h"
#include "engine/input/Touch.h"

namespace engine {

class TouchTracker {
public:
    // Forgets the touches that ended last frame and marks where the others start this frame.
    void BeginFrame();
    EventOutcome Apply(const TouchEvent& event);
    // Settles each touch's phase and delta; touches() is up to date afterwards.
    void FinishFrame();

    // In the order the fingers went down.
    std::span<const Touch> touches() const { return published_; }
    std::optional<int> primaryFinger() const { return primary_; }
    // The primary finger is on the screen and has not lifted this frame.
    bool primaryHeld() const;

private:
    struct Tracked {
        int fingerId = 0;
        Vector2 position{0.0f};
        Vector2 positionAtFrameStart{0.0f};
        bool began = false;
        bool lifted = false;
        bool canceled = false;
    };

    Tracked* Find(int fingerId);
    EventOutcome Press(const TouchEvent& event);
    EventOutcome Lift(const TouchEvent& event);

    std::vector<Tracked> tracked_;
    std::vector<Touch> published_;
    std::optional<int> primary_;
};

}  // namespace engine
