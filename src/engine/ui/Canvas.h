// The root of a screen-space UI drawn over the 3D scene. It sizes itself to the screen in units
// of its reference resolution: with ScaleWithScreenSize one unit is `scaleFactor()` pixels, the
// scale matching the screen's width (match 0), its height (match 1) or a blend in between; its
// Transform sits at the screen's centre with that scale, so world positions under it are screen
// pixels. Canvases draw in ascending sortOrder (ties in the order they were enabled), and the one
// drawn last is the first to get the pointer. A canvas under another canvas is an ordinary part
// of the outer one. Registers itself with the UiSystem while enabled.
#pragma once

#include <cstdint>

#include "engine/math/Math.h"
#include "engine/scene/Reflection.h"
#include "engine/ui/UiBehaviour.h"
#include "engine/ui/UiRect.h"

namespace engine {

enum class CanvasScaleMode : std::uint8_t {
    ConstantPixelSize = 0,    // one unit is `constantScaleFactor` pixels
    ScaleWithScreenSize = 1,  // the reference resolution is stretched to the screen
};

class Canvas : public UiBehaviour {
    DELVE_TYPE(Canvas)
public:
    static constexpr Vector2 kDefaultReferenceResolution{1080.0f, 1920.0f};

    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution = kDefaultReferenceResolution;
    float matchWidthOrHeight = 0.0f;
    float constantScaleFactor = 1.0f;
    int sortOrder = 0;

    static void Reflect(TypeBuilder<Canvas>& type) {
        type.Field("scaleMode", &Canvas::scaleMode, CanvasScaleMode::ScaleWithScreenSize)
            .Field("referenceResolution", &Canvas::referenceResolution, kDefaultReferenceResolution)
            .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight, 0.0f)
            .Field("constantScaleFactor", &Canvas::constantScaleFactor, 1.0f)
            .Field("sortOrder", &Canvas::sortOrder, 0);
    }

    UiRole uiRole() const override { return UiRole::Canvas; }

    // Pixels per canvas unit for a screen of this size; never zero or negative, whatever the
    // designer typed, so the layout never divides by it into infinity.
    float ScaleFactorFor(Vector2 screenSize) const;
    // As of the last layout.
    float scaleFactor() const { return scaleFactor_; }
    // The whole screen in canvas units, relative to the canvas's centre.
    const UiRect& rect() const { return rect_; }
    // Fits the canvas to the screen; called by the layout pass.
    void FitToScreen(Vector2 screenSize);
    // Enabled and not inside another canvas.
    bool isRootCanvas() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float scaleFactor_ = 1.0f;
    UiRect rect_;
};

}  // namespace engine
