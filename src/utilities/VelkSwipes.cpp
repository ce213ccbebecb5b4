/*
 * Turns touches into swipe events. Update feeds each touch's position into two fields by phase,
 * and DetectSwipe compares them: fingerUpPosition is the anchor, fingerDownPosition the latest
 * point. A beginning touch sets both, so it starts with zero travel.
 */
#include "utilities/VelkSwipes.h"

#include <cmath>

#include "engine/input/Input.h"

namespace Velk::Utilities {

void VelkSwipes::Update() {
    for (const engine::Touch& touch : engine::Input::Instance().touches()) {
        switch (touch.phase) {
            case engine::TouchPhase::Began:
                fingerUpPosition = touch.position;
                fingerDownPosition = touch.position;
                break;
            case engine::TouchPhase::Moved:
                if (!detectSwipeOnlyAfterRelease) {
                    fingerDownPosition = touch.position;
                    DetectSwipe();
                }
                break;
            case engine::TouchPhase::Ended:
                fingerDownPosition = touch.position;
                DetectSwipe();
                break;
            case engine::TouchPhase::Stationary:
            case engine::TouchPhase::Canceled:
                break;
        }
    }
}

void VelkSwipes::DetectSwipe() {
    const float dy = fingerDownPosition.y - fingerUpPosition.y;
    const float dx = fingerDownPosition.x - fingerUpPosition.x;
    // Each axis is tested alone and must exceed the limit: at the default 10, a move of (10, 10)
    // is no swipe.
    if (std::abs(dy) <= minDistanceForSwipe && std::abs(dx) <= minDistanceForSwipe) {
        return;
    }
    SwipeDirection direction;
    // A tie counts as horizontal: (12, 12) is Right.
    if (std::abs(dy) > std::abs(dx)) {
        direction = dy > 0.0f ? SwipeDirection::Up : SwipeDirection::Down;
    } else {
        direction = dx > 0.0f ? SwipeDirection::Right : SwipeDirection::Left;
    }
    swipeHappened_.Invoke(SwipeData{fingerUpPosition, fingerDownPosition, direction});
    // Moving the anchor makes the next swipe need a full distance of its own.
    fingerUpPosition = fingerDownPosition;
}

}  // namespace Velk::Utilities
