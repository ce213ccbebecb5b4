// A rectangle in a colour with rounded corners, drawn as triangles. `radii` are the corner radii
// in local units: top-left, top-right, bottom-right, bottom-left; radii too large for the rect
// shrink together until neighbouring corners just meet.
#pragma once

#include <vector>

#include "engine/ui/Graphic.h"

namespace engine {

class RoundedImage : public Graphic {
    DELVE_TYPE(RoundedImage)
public:
    Vector4 radii{0.0f};

    static void Reflect(TypeBuilder<RoundedImage>& type) {
        type.Base<Graphic>().Field("radii", &RoundedImage::radii, Vector4{0.0f});
    }

    // The same radius on every corner.
    void SetRoundness(float radius) { radii = Vector4{radius}; }

    void Populate(UiGeometry& out, UiPopulateContext& context) override;
    bool HitTest(Vector2 localPoint) const override;

private:
    // The outline of the last frame, kept while the rect, radii and scale stay the same.
    std::vector<Vector2> outline_;
    UiRect outlineRect_;
    Vector4 outlineRadii_{0.0f};
    float outlinePixelsPerUnit_ = 0.0f;
};

// The outline of a rounded rect, counter-clockwise from the bottom-left corner's arc; convex. Each
// arc gets enough points for its size on screen.
std::vector<Vector2> RoundedRectOutline(const UiRect& rect, Vector4 radii, float pixelsPerUnit);

}  // namespace engine
