// What the platform layer (or an InputScript) reports between two frames, in the order it
// happened. Input turns a frame's worth of these into the state that game code queries.
// Positions are screen pixels with the origin at the bottom-left and y up.
#pragma once

#include <variant>

#include "engine/input/KeyCode.h"
#include "engine/math/Math.h"

namespace engine {

enum class ButtonAction { Down, Up };

// Buttons 0 (left, the primary pointer), 1 (right) and 2 (middle); others are not tracked.
struct MouseButtonEvent {
    int button = 0;
    ButtonAction action = ButtonAction::Down;
    Vector2 position{0.0f};

    friend bool operator==(const MouseButtonEvent&, const MouseButtonEvent&) = default;
};

struct MouseMoveEvent {
    Vector2 position{0.0f};

    friend bool operator==(const MouseMoveEvent&, const MouseMoveEvent&) = default;
};

enum class TouchAction { Down, Move, Up, Cancel };

// Finger ids are small non-negative numbers chosen by the platform layer; -1 is the mouse's
// pointer id, so negative fingers are not tracked.
struct TouchEvent {
    int fingerId = 0;
    TouchAction action = TouchAction::Down;
    Vector2 position{0.0f};

    friend bool operator==(const TouchEvent&, const TouchEvent&) = default;
};

struct KeyEvent {
    KeyCode key = KeyCode::None;
    ButtonAction action = ButtonAction::Down;

    friend bool operator==(const KeyEvent&, const KeyEvent&) = default;
};

using RawInputEvent = std::variant<MouseButtonEvent, MouseMoveEvent, TouchEvent, KeyEvent>;

}  // namespace engine
