/*
 * Computes the polygon that a fill amount leaves of a rect. FillOutline drops amounts that are not
 * above zero and caps the rest at 1, then either shrinks the rect along one axis or hands over to
 * RadialOutline. That one walks the rect's edge from a start angle, taking its points from
 * EdgePoint in the order the sweep meets them, so that a fan from the centre covers just the swept
 * part.
 */
#include "engine/ui/ImageFill.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// Where the ray from the centre at `angle` leaves the rect.
Vector2 EdgePoint(const UiRect& rect, float angle) {
    const Vector2 half = rect.size() * 0.5f;
    const Vector2 direction{std::cos(angle), std::sin(angle)};
    // The ray meets the left or right side at distance tx and the top or bottom at ty; the nearer
    // one is the exit. Infinity for a near-zero component avoids the division and leaves the other
    // axis to decide: in a 100x60 rect, angle 0 gives tx = 50 and the middle of the right side.
    const float tx = std::fabs(direction.x) > 1e-6f ? half.x / std::fabs(direction.x) : INFINITY;
    const float ty = std::fabs(direction.y) > 1e-6f ? half.y / std::fabs(direction.y) : INFINITY;
    return rect.center() + direction * std::min(tx, ty);
}

std::vector<Vector2> RadialOutline(const UiRect& rect, int origin, float amount, bool clockwise) {
    static constexpr float kStartAngles[] = {-0.5f * std::numbers::pi_v<float>, 0.0f,
                                             0.5f * std::numbers::pi_v<float>,
                                             std::numbers::pi_v<float>};
    const float start = kStartAngles[origin >= 0 && origin <= 3 ? origin : 0];
    const float sweep = amount * kTwoPi;
    // Angles grow counter-clockwise, so a clockwise sweep subtracts.
    const float sign = clockwise ? -1.0f : 1.0f;
    const Vector2 half = rect.size() * 0.5f;
    const float cornerAngle = std::atan2(half.y, half.x);
    // The corners' angles, counted from the start along the sweep's direction.
    std::vector<float> corners;
    for (float corner : {cornerAngle, std::numbers::pi_v<float> - cornerAngle,
                         std::numbers::pi_v<float> + cornerAngle, kTwoPi - cornerAngle}) {
        // fmod keeps the sign of its first operand, so a negative result is lifted by a full turn.
        // For a square filled clockwise from the bottom, the bottom-left corner at 5π/4 gives
        // -7π/4, which becomes π/4: the first corner met.
        float along = std::fmod(sign * (corner - start), kTwoPi);
        if (along < 0.0f) {
            along += kTwoPi;
        }
        corners.push_back(along);
    }
    std::sort(corners.begin(), corners.end());
    std::vector<Vector2> outline{rect.center(), EdgePoint(rect, start)};
    constexpr float kEpsilon = 1e-5f;
    for (float along : corners) {
        // Corners at either end of the sweep are left out, since EdgePoint already gives a point
        // there. A quarter sweep of a square from the bottom passes one corner, so its outline has
        // four points.
        if (along > kEpsilon && along < sweep - kEpsilon) {
            outline.push_back(EdgePoint(rect, start + sign * along));
        }
    }
    // At amount 1 this lands on the first edge point again, which closes the fan.
    outline.push_back(EdgePoint(rect, start + sign * sweep));
    return outline;
}

}  // namespace

std::vector<Vector2> FillOutline(const UiRect& rect, const FillSettings& fill) {
    // The negated test also catches not-a-number, which `amount <= 0` would let through.
    if (!(fill.amount > 0.0f)) {
        return {};
    }
    const float amount = std::min(fill.amount, 1.0f);
    UiRect shown = rect;
    switch (fill.method) {
        case FillMethod::Horizontal:
            shown.width = rect.width * amount;
            if (fill.origin == 1) {
                // The far edge stays put: a rect from -50 to 50 at amount 0.25 is 25 wide and
                // starts at 25.
                shown.x = rect.xMax() - shown.width;
            }
            break;
        case FillMethod::Vertical:
            shown.height = rect.height * amount;
            if (fill.origin == 1) {
                shown.y = rect.yMax() - shown.height;
            }
            break;
        case FillMethod::Radial360:
            return RadialOutline(rect, fill.origin, amount, fill.clockwise);
    }
    return {shown.min(), {shown.x, shown.yMax()}, shown.max(), {shown.xMax(), shown.y}};
}

}  // namespace engine
