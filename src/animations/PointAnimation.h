// Patrols its object through way points: the direct children of a folder object, detached before
// the first frame so that they stay put while the object moves. Moves at `_speed` units and turns
// at `_rotationSpeed` degrees per second, looping back to the first point after the last.
#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Transform.h"

namespace Velk::Animations {

class PointAnimation : public engine::Component {
    DELVE_TYPE(PointAnimation)
public:
    float _speed = 1.0f;
    float _rotationSpeed = 180.0f;
    engine::Ref<engine::Transform> _pointsFolder;  // the own object when left empty
    std::vector<engine::Ref<engine::Transform>> _points;
    int _index = 0;

    static void Reflect(engine::TypeBuilder<PointAnimation>& type) {
        type.Field("_speed", &PointAnimation::_speed, 1.0f)
            .Field("_rotationSpeed", &PointAnimation::_rotationSpeed, 180.0f)
            .Field("_pointsFolder", &PointAnimation::_pointsFolder)
            .Field("_index", &PointAnimation::_index, 0);
    }

protected:
    void Start() override;
    void Update() override;
};

}  // namespace Velk::Animations
