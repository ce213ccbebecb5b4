/*
 * Turns press, move and lift calls into touch events under one finger id, ignoring moves and lifts
 * while the finger is up.
 */
#include "AutoplayFinger.h"

#include "engine/input/Input.h"

void AutoplayFinger::Press(engine::Vector2 at) {
    position_ = at;
    down_ = true;
    input_.QueueEvent(engine::TouchEvent{kFingerId, engine::TouchAction::Down, at});
}

void AutoplayFinger::MoveTo(engine::Vector2 to) {
    if (!down_) {
        return;
    }
    position_ = to;
    input_.QueueEvent(engine::TouchEvent{kFingerId, engine::TouchAction::Move, to});
}

void AutoplayFinger::Lift() {
    if (!down_) {
        return;
    }
    down_ = false;
    // The release is sent at the last position.
    input_.QueueEvent(engine::TouchEvent{kFingerId, engine::TouchAction::Up, position_});
}
