/*
 * Press and Release both go through Change, which compares the held state with the snapshot
 * BeginFrame took; down and anyDown read the same pair.
 */
#include "engine/input/ButtonStates.h"

#include <algorithm>

namespace engine {

EventOutcome ButtonStates::Press(std::size_t index) {
    return Change(index, true);
}

EventOutcome ButtonStates::Release(std::size_t index) {
    return Change(index, false);
}

EventOutcome ButtonStates::Change(std::size_t index, bool pressed) {
    if (index >= held_.size() || held_[index] == pressed) {
        return EventOutcome::Ignored;
    }
    // Differing from the snapshot means the button already changed this frame: Down then Up
    // applies the Down and defers the Up.
    if (held_[index] != heldAtFrameStart_[index]) {
        return EventOutcome::Deferred;
    }
    held_[index] = pressed;
    return EventOutcome::Applied;
}

bool ButtonStates::anyHeld() const {
    return std::ranges::find(held_, true) != held_.end();
}

bool ButtonStates::anyDown() const {
    for (std::size_t index = 0; index < held_.size(); ++index) {
        if (down(index)) {
            return true;
        }
    }
    return false;
}

}  // namespace engine
