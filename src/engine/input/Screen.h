// The screen (or window) the game draws to: its size in pixels, its density and the safe area
// that notches and rounded corners leave free. The application owns the one Screen and tells it
// of every resize. Pixels have the origin at the bottom-left, y up.
#pragma once

#include "engine/base/Service.h"
#include "engine/input/ScreenRect.h"

namespace engine {

// Pixels lost to a notch or rounded corners on each edge.
struct ScreenInsets {
    float top = 0.0f;
    float bottom = 0.0f;
    float left = 0.0f;
    float right = 0.0f;

    friend bool operator==(const ScreenInsets&, const ScreenInsets&) = default;
};

class Screen : public Service<Screen> {
public:
    static constexpr const char* kServiceName = "Screen";
    // A portrait phone.
    static constexpr int kDefaultWidth = 540;
    static constexpr int kDefaultHeight = 960;
    // The density at which one point is one pixel.
    static constexpr float kDefaultDpi = 160.0f;

    int width() const { return width_; }
    int height() const { return height_; }
    float dpi() const { return dpi_; }
    // The whole screen less the insets; the insets are kept across resizes and shrink to fit a
    // screen too small for them.
    ScreenRect safeArea() const;
    ScreenInsets safeAreaInsets() const { return insets_; }

    // A size that is not positive in both directions (a minimised window) keeps the last size.
    void SetSize(int width, int height);
    // Ignored unless positive.
    void SetDpi(float dpi);
    // Negative (or not-a-number) insets count as 0.
    void SetSafeAreaInsets(float top, float bottom, float left, float right);

private:
    int width_ = kDefaultWidth;
    int height_ = kDefaultHeight;
    float dpi_ = kDefaultDpi;
    ScreenInsets insets_;
};

}  // namespace engine
