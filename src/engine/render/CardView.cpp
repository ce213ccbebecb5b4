/*
 * Turns a viewer's direction into one of 122 pictured directions and builds the axes of the card
 * that shows it. NearestCardView rounds the elevation to a ring, then the turn to a step on that
 * ring, and adds the step to the ring's entry in RingStarts to get the index. Its frame is rebuilt
 * from the rounded angles, while FacingFrame uses the unrounded direction and takes only the
 * choice of up, and a fallback direction, from the view.
 */
#include "engine/render/CardView.h"

#include <array>
#include <cmath>

namespace engine {

namespace {

constexpr float kRingDegrees = 15.0f;
constexpr int kPoleRing = 6;  // 90 degrees
constexpr int kEquatorSteps = 16;

// Steps of turn on ring `ring` (-6 to 6): as many as keep the steps about as wide as on the
// middle ring.
int StepsOnRing(int ring) {
    // The rings from the middle to a pole get 16, 15, 14, 11, 8, 4 and 1 steps. At a pole the
    // cosine rounds to 0 steps, and the lower bound makes it 1.
    const float elevation = glm::radians(kRingDegrees * static_cast<float>(ring));
    return std::max(1, static_cast<int>(std::lround(kEquatorSteps * std::cos(elevation))));
}

// Where each ring's views start among the indices.
const std::array<int, 2 * kPoleRing + 2>& RingStarts() {
    // Running totals over 13 rings, with the grand total in the extra last entry: 0, 1, 5, 13 and
    // so on, with the middle ring at 53 and 122 at the end.
    static const std::array<int, 2 * kPoleRing + 2> starts = [] {
        std::array<int, 2 * kPoleRing + 2> table{};
        for (int ring = -kPoleRing; ring <= kPoleRing; ++ring) {
            const auto slot = static_cast<std::size_t>(ring + kPoleRing);
            table[slot + 1] = table[slot] + StepsOnRing(ring);
        }
        return table;
    }();
    return starts;
}

CardFrame FrameAround(Vector3 toViewer, Vector3 reference) {
    CardFrame frame;
    frame.toViewer = toViewer;
    Vector3 right = glm::cross(toViewer, reference);
    // Looking along the reference leaves no cross product to normalise, so another axis stands in.
    if (glm::dot(right, right) < 1e-12f) {
        right = glm::cross(toViewer, std::abs(toViewer.y) < 0.9f ? kUp : kForward);
    }
    frame.right = glm::normalize(right);
    frame.up = glm::cross(frame.right, toViewer);
    return frame;
}

}  // namespace

CardView NearestCardView(Vector3 toViewer) {
    static_assert(kCardViewCount == 122);
    const float length = glm::length(toViewer);
    const Vector3 direction = length > 1e-12f ? toViewer / length : kForward;
    const float elevation = glm::degrees(std::asin(std::clamp(direction.y, -1.0f, 1.0f)));
    const int ring =
        std::clamp(static_cast<int>(std::lround(elevation / kRingDegrees)), -kPoleRing, kPoleRing);
    const int steps = StepsOnRing(ring);
    const float stepDegrees = 360.0f / static_cast<float>(steps);
    float turn = glm::degrees(std::atan2(direction.x, direction.z));
    if (turn < 0.0f) {
        turn += 360.0f;
    }
    // Rounding can reach a full circle: on the middle ring 350 degrees / 22.5 rounds to 16, which
    // wraps to step 0.
    const int step = static_cast<int>(std::lround(turn / stepDegrees)) % steps;

    CardView view;
    view.index = RingStarts()[static_cast<std::size_t>(ring + kPoleRing)] + step;
    view.pole = std::abs(ring) == kPoleRing;
    const float pictureElevation = glm::radians(kRingDegrees * static_cast<float>(ring));
    const float pictureTurn = glm::radians(stepDegrees * static_cast<float>(step));
    const Vector3 pictured{std::cos(pictureElevation) * std::sin(pictureTurn),
                           std::sin(pictureElevation),
                           std::cos(pictureElevation) * std::cos(pictureTurn)};
    // At a pole the up axis is parallel to the view, so forward serves as the reference.
    view.frame = FrameAround(pictured, view.pole ? kForward : kUp);
    return view;
}

CardFrame FacingFrame(Vector3 toViewer, Vector3 up, Vector3 forward, const CardView& view) {
    const float length = glm::length(toViewer);
    return FrameAround(length > 1e-12f ? toViewer / length : view.frame.toViewer,
                       view.pole ? forward : up);
}

}  // namespace engine
