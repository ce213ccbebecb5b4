// What gameplay code asks of the input: the primary pointer (mouse button 0, or the first finger on
// a touch screen) pressed, held and released this frame and where it is, the four directions on
// the arrow keys or WASD, whether the pointer is over the UI, and swipe vectors turned into
// directions. Stateless: every member reads the engine's input of the current frame.
#pragma once

#include <functional>

#include "engine/math/Math.h"

namespace Velk::Utilities {

class VelkInput {
public:
    // Screen pixels (origin bottom-left), z = 0.
    static engine::Vector3 MousePosition();
    static bool IsMousePressed();
    static bool IsMousePressing();
    static bool IsMouseReleased();

    // The arrow key, or else its letter (A, D, W, S).
    static bool IsLeftPressed();
    static bool IsLeftPressing();
    static bool IsLeftReleased();
    static bool IsRightPressed();
    static bool IsRightPressing();
    static bool IsRightReleased();
    static bool IsUpPressed();
    static bool IsUpPressing();
    static bool IsUpReleased();
    static bool IsDownPressed();
    static bool IsDownPressing();
    static bool IsDownReleased();

    // False when nothing routes the pointer to a UI (a scene without UI).
    static bool IsPointerOverUIElement();

    // The clockwise angle of the swipe from straight up, in (0, 360]: up 360, right 90.
    static float GetAngleFromSwipe(engine::Vector2 swipe);
    // The quarter (90 degrees wide, the first centred on `offset`) that the swipe's angle falls
    // in, as a unit step pointing against the swipe: (0, -1), (-1, 0), (0, 1), (1, 0) clockwise.
    // A boundary angle goes to the earlier quarter; a zero swipe gives (0, 0).
    static engine::Vector2 GetDirectionVectorFromSwipe(engine::Vector2 swipe, float offset);
    // The held directions as a vector: x from right (wins) or left; in 2D y, in 3D z, from down
    // (wins) or up. `swipe` is not read.
    static engine::Vector3 GetDirectionVectorFromArrowKeys(engine::Vector2 swipe, bool is3d);
    // The same, calling the callback of each held direction in the order left, right, up, down.
    static engine::Vector3 GetDirectionVectorFromArrowKeys(engine::Vector2 swipe,
                                                           const std::function<void()>& left,
                                                           const std::function<void()>& right,
                                                           const std::function<void()>& up,
                                                           const std::function<void()>& down,
                                                           bool is3d);
};

}  // namespace Velk::Utilities
