/*
 * Keeps the screen's size, density and insets behind setters that filter unusable values, and
 * computes the safe area from them on each request.
 */
#include "engine/input/Screen.h"

#include <algorithm>

namespace engine {

ScreenRect Screen::safeArea() const {
    const auto w = static_cast<float>(width_);
    const auto h = static_cast<float>(height_);
    // Left and bottom are clamped first and the opposite edges get what remains: at width 540,
    // insets of 400 and 300 become 400 and 140, leaving width 0 rather than a negative one.
    const float left = std::min(insets_.left, w);
    const float right = std::min(insets_.right, w - left);
    const float bottom = std::min(insets_.bottom, h);
    const float top = std::min(insets_.top, h - bottom);
    return {.x = left, .y = bottom, .width = w - left - right, .height = h - bottom - top};
}

void Screen::SetSize(int width, int height) {
    if (width > 0 && height > 0) {
        width_ = width;
        height_ = height;
    }
}

void Screen::SetDpi(float dpi) {
    if (dpi > 0.0f) {
        dpi_ = dpi;
    }
}

void Screen::SetSafeAreaInsets(float top, float bottom, float left, float right) {
    const auto positive = [](float inset) { return inset > 0.0f ? inset : 0.0f; };
    insets_ = {.top = positive(top),
               .bottom = positive(bottom),
               .left = positive(left),
               .right = positive(right)};
}

}  // namespace engine
