/*
 * Derives pointer events from per-frame samples by remembering, for each pointer that is down,
 * where it was pressed and whether it is dragging. That memory lives in presses_ between calls, so
 * a drag depends on the same object seeing the pointer's samples frame after frame.
 */
#include "engine/input/PointerGestures.h"

#include <algorithm>

namespace engine {

std::vector<PointerEvent> PointerGestures::Update(std::span<const PointerSample> samples) {
    std::vector<PointerEvent> events;
    for (const PointerSample& sample : samples) {
        UpdateOne(sample, events);
    }
    return events;
}

void PointerGestures::UpdateOne(const PointerSample& sample, std::vector<PointerEvent>& events) {
    const auto emit = [&](PointerEventKind kind, bool canceled = false) {
        events.push_back({.pointerId = sample.pointerId,
                          .kind = kind,
                          .position = sample.position,
                          .delta = sample.delta,
                          .canceled = canceled});
    };
    const bool moved = sample.delta != Vector2{0.0f};
    if (moved) {
        emit(PointerEventKind::Move);
    }

    auto press = std::ranges::find(presses_, sample.pointerId, &Press::pointerId);
    if (sample.pressed) {
        // A press without a release in between replaces the old one: the pointer starts afresh.
        if (press != presses_.end()) {
            presses_.erase(press);
        }
        presses_.push_back({.pointerId = sample.pointerId, .pressPosition = sample.position});
        emit(PointerEventKind::Down);
        return;
    }
    if (press == presses_.end()) {
        return;
    }
    if (sample.held) {
        // With a threshold of 10, a press at (0, 0) that moves to (6, 8) is exactly 10 away, so
        // BeginDrag and the first Drag come out in the same frame.
        if (!press->dragging &&
            glm::distance(sample.position, press->pressPosition) >= dragThreshold_ && moved) {
            press->dragging = true;
            emit(PointerEventKind::BeginDrag);
        }
        if (press->dragging && moved) {
            emit(PointerEventKind::Drag);
        }
        return;
    }
    // A jump past the threshold in the release frame starts no drag, because only the held branch
    // sets dragging.
    if (sample.released) {
        if (press->dragging) {
            if (moved) {
                emit(PointerEventKind::Drag);
            }
            emit(PointerEventKind::EndDrag, sample.canceled);
        }
        emit(PointerEventKind::Up, sample.canceled);
    }
    // Also reached when a remembered pointer is neither held nor released; its press is then
    // dropped without an Up.
    presses_.erase(press);
}

}  // namespace engine
