// Held state of a fixed set of buttons (mouse buttons, keys) across frames. A button changes at
// most once per frame, so a press and release that arrive together show as Down in one frame and
// Up in the next. Owned by Input.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/input/EventOutcome.h"

namespace engine {

class ButtonStates {
public:
    explicit ButtonStates(std::size_t count) : held_(count, false), heldAtFrameStart_(count) {}

    void BeginFrame() { heldAtFrameStart_ = held_; }
    // Indices outside the set are ignored.
    EventOutcome Press(std::size_t index);
    EventOutcome Release(std::size_t index);

    bool held(std::size_t index) const { return index < held_.size() && held_[index]; }
    bool down(std::size_t index) const { return held(index) && !heldAtFrameStart_[index]; }
    bool up(std::size_t index) const {
        return index < held_.size() && !held_[index] && heldAtFrameStart_[index];
    }
    bool anyHeld() const;
    bool anyDown() const;
    std::size_t count() const { return held_.size(); }

private:
    EventOutcome Change(std::size_t index, bool pressed);

    std::vector<bool> held_;
    std::vector<bool> heldAtFrameStart_;
};

}  // namespace engine
