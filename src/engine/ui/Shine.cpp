/*
 * Runs a band across a shape and draws it as clipped triangles. Update passes unscaled time to
 * Advance, which either moves the running sweep or counts the pause until Play starts the next
 * one; Populate draws only while a sweep runs. Distances are measured along Normal(), and
 * SweepLength and Populate must agree on where the band starts for a sweep to end just as the band
 * has left.
 */
#include "engine/ui/Shine.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RoundedImage.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

std::array<Vector2, 4> Corners(const UiRect& rect) {
    return {rect.min(), Vector2{rect.x, rect.yMax()}, rect.max(), Vector2{rect.xMax(), rect.y}};
}

}  // namespace

Vector2 Shine::Normal() const {
    const float radians = angle * std::numbers::pi_v<float> / 180.0f;
    // The unit direction of travel, at right angles to the band's lines: 0 degrees gives (1, 0),
    // and 90 gives (0, -1).
    return {std::cos(radians), -std::sin(radians)};
}

float Shine::SweepLength(const UiRect& rect) const {
    const Vector2 normal = Normal();
    float low = INFINITY;
    float high = -INFINITY;
    // The corners' projections give the rect's extent along the travel, and the band's width is
    // added because it starts wholly before the rect and ends wholly beyond it. A 200x50 rect at
    // angle 0 with width 80 takes 280 units.
    for (const Vector2& corner : Corners(rect)) {
        low = std::min(low, glm::dot(corner, normal));
        high = std::max(high, glm::dot(corner, normal));
    }
    return high - low + std::max(width, 0.0f);
}

void Shine::Play() {
    sweeping_ = true;
    travelled_ = 0.0f;
    waited_ = 0.0f;
}

void Shine::Stop() {
    sweeping_ = false;
    travelled_ = 0.0f;
    waited_ = 0.0f;
}

void Shine::OnEnable() {
    if (playOnEnable) {
        Play();
    } else {
        Stop();
    }
}

void Shine::Update() {
    if (Time::HasInstance()) {
        Advance(Time::Instance().unscaledDeltaTime());
    }
}

void Shine::Advance(float seconds) {
    const RectTransform* rect = rectTransform();
    if (rect == nullptr || !(seconds > 0.0f)) {
        return;
    }
    if (sweeping_) {
        // A negative speed counts as 0, so the sweep stands still instead of running backwards.
        travelled_ += std::max(speed, 0.0f) * seconds;
        if (travelled_ >= SweepLength(rect->rect())) {
            sweeping_ = false;
            travelled_ = 0.0f;
            waited_ = 0.0f;
            if (!loop) {
                // Being negative, it also keeps the pause branch below from counting if `loop` is
                // switched on later.
                waited_ = -1.0f;  // done until played again
            }
        }
    } else if (loop && waited_ >= 0.0f) {
        waited_ += seconds;
        if (waited_ >= pause) {
            Play();
        }
    }
}

void Shine::Populate(UiGeometry& out, UiPopulateContext& context) {
    if (!sweeping_ || !(width > 0.0f)) {
        return;
    }
    const UiRect& rect = rectTransform()->rect();
    std::vector<Vector2> shape;
    // Uses the same outline function as the RoundedImage, so the band is cut along the same arcs.
    if (const auto* rounded = GetComponent<RoundedImage>()) {
        shape = RoundedRectOutline(rect, rounded->radii, context.pixelsPerUnit);
    } else {
        const auto corners = Corners(rect);
        shape.assign(corners.begin(), corners.end());
    }
    const Vector2 normal = Normal();
    // Measured on the plain rect even for a rounded shape, to match SweepLength.
    float low = INFINITY;
    for (const Vector2& corner : Corners(rect)) {
        low = std::min(low, glm::dot(corner, normal));
    }
    const float half = width * 0.5f;
    // At zero travel the band's leading edge just touches the lowest corner along the normal.
    const float centre = low - half + travelled_;
    const UiRect uv = context.ui.atlas().whiteUv();
    // Two halves, each fading linearly from the centre line to its edge, so the colour
    // interpolated across every triangle is exact.
    for (const float side : {-1.0f, 1.0f}) {
        const float from = side < 0.0f ? centre - half : centre;
        const float to = side < 0.0f ? centre : centre + half;
        // Each half starts from a fresh copy of the whole shape, because clipping changes the
        // polygon in place.
        std::vector<Vector2> part = shape;
        ClipConvexPolygon(part, normal, from);
        // Negating both the normal and the bound states "at most `to`" in the form of the first
        // cut.
        ClipConvexPolygon(part, -normal, -to);
        // Fewer than three points enclose no area, as when this half lies outside the shape.
        if (part.size() < 3) {
            continue;
        }
        // `out` may already hold vertices, so the triangle indices count from here.
        const auto first = static_cast<std::uint32_t>(out.vertices().size());
        for (const Vector2& point : part) {
            const float distance = std::fabs(glm::dot(point, normal) - centre);
            Color shade = color;
            // With width 80, `half` is 40 and a point 10 units from the centre line keeps 0.75 of
            // the alpha.
            shade.a *= std::clamp(1.0f - distance / half, 0.0f, 1.0f);
            out.AddVertex(point, uv.min(), PackColor(shade));
        }
        // Clipping a convex shape leaves it convex, so a fan from its first point covers it.
        for (std::uint32_t i = 1; i + 1 < part.size(); ++i) {
            out.AddTriangle(first, first + i, first + i + 1);
        }
    }
}

}  // namespace engine
