/*
 * Walks an object along a ring of points. Start collects and detaches them, then Update moves and
 * turns towards the point at `_index` and steps on once it is reached.
 */
#include "animations/PointAnimation.h"

#include <cmath>

#include "engine/scene/FieldTraits.h"
#include "engine/time/Time.h"

namespace Velk::Animations {

void PointAnimation::Start() {
    if (!_pointsFolder) {
        _pointsFolder = engine::MakeRef(&transform());
    }
    engine::Transform& folder = *_pointsFolder.Get();
    _points.clear();
    for (int i = 0; i < folder.childCount(); ++i) {
        _points.push_back(engine::MakeRef(folder.GetChild(i)));
    }
    // Detaching needs its own pass: done while indexing, removing child 0 would shift child 1 into
    // its place and the loop would skip it.
    for (const engine::Ref<engine::Transform>& point : _points) {
        point->SetParent(nullptr, true);
    }
}

void PointAnimation::Update() {
    // This also covers an empty list, which would make the modulo below divide by zero.
    if (_index < 0 || _index >= static_cast<int>(_points.size())) {
        return;
    }
    const engine::Transform* point = _points[static_cast<std::size_t>(_index)].Get();
    if (point == nullptr) {
        return;
    }
    const float seconds = engine::Time::Instance().deltaTime();
    const engine::Vector3 here = transform().position();
    const engine::Vector3 toPoint = point->position() - here;
    const float distance = glm::length(toPoint);
    const float step = _speed * seconds;
    // Snapping avoids overshoot: at speed 2 and 0.1 s the step is 0.2, so a point 0.15 away is
    // reached exactly. A distance of zero also lands here and is not divided by.
    transform().SetPosition(distance <= step ? point->position()
                                             : here + toPoint / distance * step);
    if (distance > 1e-6f) {
        const engine::Quaternion facing = engine::LookRotation(toPoint);
        const float angle = engine::Angle(transform().rotation(), facing);
        const float turn = _rotationSpeed * seconds;
        // At 180 degrees per second and 0.1 s the turn is 18, so a gap of 90 is closed by a
        // fraction of 0.2.
        transform().SetRotation(
            angle <= turn ? facing : glm::slerp(transform().rotation(), facing, turn / angle));
    }
    if (glm::length(point->position() - transform().position()) < 0.01f) {
        _index = (_index + 1) % static_cast<int>(_points.size());
    }
}

}  // namespace Velk::Animations
