/*
 * Tracks fingers through a frame in three steps: BeginFrame clears out last frame's endings, Apply
 * changes the tracked state event by event, and FinishFrame turns that state into the published
 * touches. A touch can begin or end in a frame but not both, so Apply answers Deferred for an
 * event that would break this and leaves the state unchanged.
 */
#include "engine/input/TouchTracker.h"

#include <algorithm>

namespace engine {

void TouchTracker::BeginFrame() {
    std::erase_if(tracked_, [](const Tracked& touch) { return touch.lifted; });
    // Has to follow the erase, which is what makes a lifted primary finger unfindable. Fingers
    // already down are not promoted; the next new finger to go down takes the role.
    if (primary_ && Find(*primary_) == nullptr) {
        primary_.reset();
    }
    for (Tracked& touch : tracked_) {
        touch.positionAtFrameStart = touch.position;
        touch.began = false;
    }
}

EventOutcome TouchTracker::Apply(const TouchEvent& event) {
    if (event.fingerId < 0) {
        return EventOutcome::Ignored;
    }
    switch (event.action) {
        case TouchAction::Down:
            return Press(event);
        case TouchAction::Move:
            if (Tracked* touch = Find(event.fingerId); touch != nullptr && !touch->lifted) {
                // Only the latest position is kept, so several moves in one frame add up to one
                // net delta.
                touch->position = event.position;
                return EventOutcome::Applied;
            }
            return EventOutcome::Ignored;
        case TouchAction::Up:
        case TouchAction::Cancel:
            return Lift(event);
    }
    return EventOutcome::Ignored;
}

EventOutcome TouchTracker::Press(const TouchEvent& event) {
    Tracked* touch = Find(event.fingerId);
    if (touch == nullptr) {
        tracked_.push_back({.fingerId = event.fingerId,
                            .position = event.position,
                            .positionAtFrameStart = event.position,
                            .began = true});
        if (!primary_) {
            primary_ = event.fingerId;
        }
        return EventOutcome::Applied;
    }
    if (touch->lifted) {
        // The finger lifted this frame; its new touch begins in the next one.
        return EventOutcome::Deferred;
    }
    // A second down without an up in between: the platform lost the up. Keep the touch going
    // rather than inventing an end and a new beginning.
    touch->position = event.position;
    return EventOutcome::Applied;
}

EventOutcome TouchTracker::Lift(const TouchEvent& event) {
    Tracked* touch = Find(event.fingerId);
    if (touch == nullptr || touch->lifted) {
        return EventOutcome::Ignored;
    }
    // A finger that goes down and up within one frame stays down for now, so that its Began phase
    // gets published before any end.
    if (touch->began) {
        return EventOutcome::Deferred;
    }
    touch->position = event.position;
    // The entry stays in tracked_ until the next BeginFrame, which lets FinishFrame publish the
    // ending.
    touch->lifted = true;
    touch->canceled = event.action == TouchAction::Cancel;
    return EventOutcome::Applied;
}

void TouchTracker::FinishFrame() {
    published_.clear();
    for (const Tracked& touch : tracked_) {
        const Vector2 delta = touch.position - touch.positionAtFrameStart;
        TouchPhase phase = TouchPhase::Stationary;
        // Began comes first, so a new finger that also moved this frame still reports Began, with
        // a zero delta.
        if (touch.began) {
            phase = TouchPhase::Began;
        } else if (touch.lifted) {
            phase = touch.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
        } else if (delta != Vector2{0.0f}) {
            phase = TouchPhase::Moved;
        }
        published_.push_back({.fingerId = touch.fingerId,
                              .position = touch.position,
                              .deltaPosition = touch.began ? Vector2{0.0f} : delta,
                              .phase = phase});
    }
}

bool TouchTracker::primaryHeld() const {
    if (!primary_) {
        return false;
    }
    const auto touch = std::ranges::find(tracked_, *primary_, &Tracked::fingerId);
    return touch != tracked_.end() && !touch->lifted;
}

// The pointer goes into tracked_, so it is valid only until a touch is added or erased.
TouchTracker::Tracked* TouchTracker::Find(int fingerId) {
    const auto touch = std::ranges::find(tracked_, fingerId, &Tracked::fingerId);
    return touch == tracked_.end() ? nullptr : &*touch;
}

}  // namespace engine
