// The autoplay's one finger on the touch screen. Each call queues one touch event into the
// engine's input, applied at the start of the next frame as a player's finger would be; the
// finger remembers where it is and whether it is down. Owns no engine state.
#pragma once

#include "engine/math/Math.h"

namespace engine {
class Input;
}

class AutoplayFinger {
public:
    static constexpr int kFingerId = 0;

    explicit AutoplayFinger(engine::Input& input) : input_(input) {}

    bool down() const { return down_; }
    engine::Vector2 position() const { return position_; }

    void Press(engine::Vector2 at);
    // Moves a finger that is down; does nothing otherwise.
    void MoveTo(engine::Vector2 to);
    void Lift();

private:
    engine::Input& input_;
    bool down_ = false;
    engine::Vector2 position_{0.0f};
};
