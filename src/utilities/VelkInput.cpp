/*
 * Answers input questions by asking the engine's Input singleton, and turns swipes and held keys
 * into direction vectors. The direction keys go through three helpers, for going down, being held
 * and going up, each accepting an arrow or a letter. The swipe direction builds on
 * GetAngleFromSwipe, and the short arrow-key overload calls the long one with empty callbacks.
 */
#include "utilities/VelkInput.h"

#include <cmath>

#include "engine/input/Input.h"
#include "utilities/MathSugar.h"

namespace Velk::Utilities {
namespace {

using engine::Input;
using engine::KeyCode;

constexpr int kPrimaryButton = 0;

bool KeyDown(KeyCode arrow, KeyCode letter) {
    const Input& input = Input::Instance();
    return input.GetKeyDown(arrow) || input.GetKeyDown(letter);
}

bool KeyHeld(KeyCode arrow, KeyCode letter) {
    const Input& input = Input::Instance();
    return input.GetKey(arrow) || input.GetKey(letter);
}

// True as soon as either key goes up, even while the other is still down, so a release and a hold
// can be reported in the same frame.
bool KeyUp(KeyCode arrow, KeyCode letter) {
    const Input& input = Input::Instance();
    return input.GetKeyUp(arrow) || input.GetKeyUp(letter);
}

}  // namespace

engine::Vector3 VelkInput::MousePosition() {
    const engine::Vector2 position = Input::Instance().mousePosition();
    return {position.x, position.y, 0.0f};
}

bool VelkInput::IsMousePressed() {
    return Input::Instance().GetMouseButtonDown(kPrimaryButton);
}

bool VelkInput::IsMousePressing() {
    return Input::Instance().GetMouseButton(kPrimaryButton);
}

bool VelkInput::IsMouseReleased() {
    return Input::Instance().GetMouseButtonUp(kPrimaryButton);
}

bool VelkInput::IsLeftPressed() {
    return KeyDown(KeyCode::LeftArrow, KeyCode::A);
}
bool VelkInput::IsLeftPressing() {
    return KeyHeld(KeyCode::LeftArrow, KeyCode::A);
}
bool VelkInput::IsLeftReleased() {
    return KeyUp(KeyCode::LeftArrow, KeyCode::A);
}
bool VelkInput::IsRightPressed() {
    return KeyDown(KeyCode::RightArrow, KeyCode::D);
}
bool VelkInput::IsRightPressing() {
    return KeyHeld(KeyCode::RightArrow, KeyCode::D);
}
bool VelkInput::IsRightReleased() {
    return KeyUp(KeyCode::RightArrow, KeyCode::D);
}
bool VelkInput::IsUpPressed() {
    return KeyDown(KeyCode::UpArrow, KeyCode::W);
}
bool VelkInput::IsUpPressing() {
    return KeyHeld(KeyCode::UpArrow, KeyCode::W);
}
bool VelkInput::IsUpReleased() {
    return KeyUp(KeyCode::UpArrow, KeyCode::W);
}
bool VelkInput::IsDownPressed() {
    return KeyDown(KeyCode::DownArrow, KeyCode::S);
}
bool VelkInput::IsDownPressing() {
    return KeyHeld(KeyCode::DownArrow, KeyCode::S);
}
bool VelkInput::IsDownReleased() {
    return KeyUp(KeyCode::DownArrow, KeyCode::S);
}

bool VelkInput::IsPointerOverUIElement() {
    return Input::Instance().IsPointerOverUI();
}

float VelkInput::GetAngleFromSwipe(engine::Vector2 swipe) {
    // The subtraction reverses the turning sense: an Angle360 of 270 becomes 90, and 0 becomes
    // 360, which is why the result never reaches 0.
    return 360.0f - MathSugar::Angle360(engine::Vector2(0.0f, 1.0f), swipe);
}

engine::Vector2 VelkInput::GetDirectionVectorFromSwipe(engine::Vector2 swipe, float offset) {
    // A zero swipe has no angle to speak of, yet the quarters below would still pick a step for
    // it.
    if (swipe == engine::Vector2(0.0f)) {
        return {0.0f, 0.0f};
    }
    // Measured from the offset and brought into [0, 360), so that every direction falls in one
    // of the four quarters, whatever the offset, and the quarter around straight up wraps.
    float turned = std::fmod(GetAngleFromSwipe(swipe) - offset, 360.0f);
    // fmod keeps the sign of its first argument: angle 10 with offset 30 gives -20, which becomes
    // 340 and lands in the first quarter.
    if (turned < 0.0f) {
        turned += 360.0f;
    }
    // This quarter lies on both sides of the wrap, hence the "or"; 45 and 315 both belong to it.
    if (turned <= 45.0f || turned >= 315.0f) {
        return {0.0f, -1.0f};
    }
    if (turned <= 135.0f) {
        return {-1.0f, 0.0f};
    }
    if (turned <= 225.0f) {
        return {0.0f, 1.0f};
    }
    // Only angles strictly between 225 and 315 are left, such as a left swipe's 270 at offset 0.
    return {1.0f, 0.0f};
}

engine::Vector3 VelkInput::GetDirectionVectorFromArrowKeys(engine::Vector2 swipe, bool is3d) {
    return GetDirectionVectorFromArrowKeys(swipe, {}, {}, {}, {}, is3d);
}

engine::Vector3 VelkInput::GetDirectionVectorFromArrowKeys(
    engine::Vector2, const std::function<void()>& left, const std::function<void()>& right,
    const std::function<void()>& up, const std::function<void()>& down, bool is3d) {
    // The keys are read and the direction is computed before any callback runs, so a callback
    // cannot change the result.
    const bool leftHeld = IsLeftPressing();
    const bool rightHeld = IsRightPressing();
    const bool upHeld = IsUpPressing();
    const bool downHeld = IsDownPressing();
    engine::Vector3 direction(0.0f);
    direction.x = rightHeld ? 1.0f : leftHeld ? -1.0f : 0.0f;
    const float vertical = downHeld ? -1.0f : upHeld ? 1.0f : 0.0f;
    (is3d ? direction.z : direction.y) = vertical;
    for (const auto& [held, callback] : {std::pair{leftHeld, &left}, std::pair{rightHeld, &right},
                                         std::pair{upHeld, &up}, std::pair{downHeld, &down}}) {
        // An empty std::function would throw when called. With left and right both held, both
        // callbacks run although x is 1.
        if (held && *callback) {
            (*callback)();
        }
    }
    return direction;
}

}  // namespace Velk::Utilities
