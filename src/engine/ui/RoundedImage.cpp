/*
 * Builds the outline of a rounded rect, draws it as a fan and tests points against its corners.
 * Populate and HitTest both start from radii shrunk by FittedRadii, so they agree on where the
 * arcs' centres lie. Populate reuses its outline until the rect, the radii or the pixels per unit
 * change, while HitTest measures distances from the arc centres and needs no outline, so it can
 * run before anything was drawn.
 */
#include "engine/ui/RoundedImage.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

// Negative or not-a-number radii count as 0; then all shrink by one factor until they fit.
Vector4 FittedRadii(const UiRect& rect, Vector4 radii) {
    for (int i = 0; i < 4; ++i) {
        radii[i] = radii[i] > 0.0f ? radii[i] : 0.0f;
    }
    const float topLeft = radii.x;
    const float topRight = radii.y;
    const float bottomRight = radii.z;
    const float bottomLeft = radii.w;
    float scale = 1.0f;
    // Each side whose two radii overlap proposes side / sum, and the smallest proposal wins, so
    // one factor keeps the radii in proportion. A 100x40 rect with four radii of 30 fits across
    // (60 of 100) but not upwards (60 of 40), so the factor is 2/3 and each radius becomes 20. The
    // test of `sum` against 0 prevents a division by zero when the side is negative.
    const auto limit = [&scale](float side, float sum) {
        if (sum > side && sum > 0.0f) {
            scale = std::min(scale, std::max(side, 0.0f) / sum);
        }
    };
    limit(rect.width, topLeft + topRight);
    limit(rect.width, bottomLeft + bottomRight);
    limit(rect.height, topLeft + bottomLeft);
    limit(rect.height, topRight + bottomRight);
    return radii * scale;
}

}  // namespace

std::vector<Vector2> RoundedRectOutline(const UiRect& rect, Vector4 radii, float pixelsPerUnit) {
    const Vector4 r = FittedRadii(rect, radii);
    // Corners counter-clockwise from the bottom-left, each with the angle its arc starts at.
    const struct {
        float radius;
        Vector2 centre;
        float startAngle;
    } corners[] = {
        {r.w, {rect.x + r.w, rect.y + r.w}, std::numbers::pi_v<float>},
        {r.z, {rect.xMax() - r.z, rect.y + r.z}, 1.5f * std::numbers::pi_v<float>},
        {r.y, {rect.xMax() - r.y, rect.yMax() - r.y}, 0.0f},
        {r.x, {rect.x + r.x, rect.yMax() - r.x}, 0.5f * std::numbers::pi_v<float>},
    };
    std::vector<Vector2> outline;
    for (const auto& corner : corners) {
        if (corner.radius <= 0.0f) {
            // With radius 0 the centre is the corner itself, and one point replaces an arc of
            // identical ones.
            outline.push_back(corner.centre);
            continue;
        }
        // About one segment per three pixels of arc, within bounds.
        const float arcPixels = corner.radius * pixelsPerUnit * 0.5f * std::numbers::pi_v<float>;
        // A radius of 20 at one pixel per unit has an arc of 31.4 pixels, so 11 segments. The
        // lower bound keeps a tiny arc from becoming a single straight cut, and the upper one
        // limits the points of a huge arc.
        const int segments = std::clamp(static_cast<int>(std::ceil(arcPixels / 3.0f)), 2, 24);
        // Both ends of the quarter turn are included, so the straight sides are simply the gaps
        // between the last point of one arc and the first of the next.
        for (int i = 0; i <= segments; ++i) {
            const float angle = corner.startAngle + 0.5f * std::numbers::pi_v<float> *
                                                        static_cast<float>(i) /
                                                        static_cast<float>(segments);
            outline.push_back(corner.centre +
                              corner.radius * Vector2{std::cos(angle), std::sin(angle)});
        }
    }
    return outline;
}

void RoundedImage::Populate(UiGeometry& out, UiPopulateContext& context) {
    const UiRect& rect = rectTransform()->rect();
    // RoundedRectOutline returns at least one point per corner, so an empty outline means that
    // none was built yet. The scale is compared too because it sets the number of segments.
    if (outline_.empty() || rect != outlineRect_ || radii != outlineRadii_ ||
        context.pixelsPerUnit != outlinePixelsPerUnit_) {
        // The three keys below must be stored along with the outline, or the next call would
        // compare against stale ones.
        outline_ = RoundedRectOutline(rect, radii, context.pixelsPerUnit);
        outlineRect_ = rect;
        outlineRadii_ = radii;
        outlinePixelsPerUnit_ = context.pixelsPerUnit;
    }
    out.AddFan(outline_, {rect, context.ui.atlas().whiteUv()}, PackColor(color));
}

bool RoundedImage::HitTest(Vector2 localPoint) const {
    const RectTransform* rectTransform = this->rectTransform();
    // The plain rect is tested first, so the corner checks below only ever have to take points
    // away.
    if (rectTransform == nullptr || !rectTransform->rect().Contains(localPoint)) {
        return false;
    }
    const UiRect& rect = rectTransform->rect();
    const Vector4 r = FittedRadii(rect, radii);
    const struct {
        float radius;
        Vector2 centre;
    } corners[] = {{r.x, {rect.x + r.x, rect.yMax() - r.x}},
                   {r.y, {rect.xMax() - r.y, rect.yMax() - r.y}},
                   {r.z, {rect.xMax() - r.z, rect.y + r.z}},
                   {r.w, {rect.x + r.w, rect.y + r.w}}};
    for (const auto& corner : corners) {
        const Vector2 offset = localPoint - corner.centre;
        // Only the square beyond the arc's centre can be outside the shape.
        const bool inCornerSquare = std::fabs(localPoint.x - corner.centre.x) <= corner.radius &&
                                    std::fabs(localPoint.y - corner.centre.y) <= corner.radius &&
                                    (offset.x * (corner.centre.x - rect.center().x) > 0.0f) &&
                                    (offset.y * (corner.centre.y - rect.center().y) > 0.0f);
        // Squares are compared to save the root. In a 100x100 rect centred on 0 with radius 20,
        // the top-right arc's centre is (30, 30): the point (48, 48) gives 648 against 400 and
        // misses, while (40, 40) gives 200 and hits.
        if (inCornerSquare && glm::dot(offset, offset) > corner.radius * corner.radius) {
            return false;
        }
    }
    return true;
}

}  // namespace engine
