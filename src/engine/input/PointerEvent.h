// One thing that happened to a pointer (the mouse or a finger), as the UI hands it to its
// targets. Input produces Move, Down, Up, BeginDrag, Drag and EndDrag; Enter, Exit and Click
// need to know the UI's targets, so the router derives them from those.
#pragma once

#include "engine/math/Math.h"

namespace engine {

// The mouse's pointer id; touches use their finger id (never negative).
inline constexpr int kMousePointerId = -1;

enum class PointerEventKind { Enter, Exit, Move, Down, Up, Click, BeginDrag, Drag, EndDrag };

struct PointerEvent {
    int pointerId = kMousePointerId;
    PointerEventKind kind = PointerEventKind::Move;
    // Screen pixels, origin bottom-left, y up.
    Vector2 position{0.0f};
    // How far the pointer moved this frame, whatever the kind (the mouse starts at the origin).
    Vector2 delta{0.0f};
    // On Up and EndDrag: the system took the touch away (no click should follow).
    bool canceled = false;

    friend bool operator==(const PointerEvent&, const PointerEvent&) = default;
};

}  // namespace engine
