// Per-axis views of a transform's position and angles and of a body's velocity: reading x, y or z
// reads the whole vector, writing one reads it, replaces that component and writes it back. A
// view holds a Ref to its target, so using it after the target died throws instead of touching
// freed memory.
#pragma once

#include <functional>
#include <utility>

#include "engine/math/Math.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace Velk::Utilities {

class Vector3ClassSugar {
public:
    class Vector3Class {
    public:
        Vector3Class(std::function<engine::Vector3()> getter,
                     std::function<void(engine::Vector3)> setter)
            : _getter(std::move(getter)), _setter(std::move(setter)) {}

        float x() const { return _getter().x; }
        float y() const { return _getter().y; }
        float z() const { return _getter().z; }
        void SetX(float value) { Replace(0, value); }
        void SetY(float value) { Replace(1, value); }
        void SetZ(float value) { Replace(2, value); }

    private:
        void Replace(int axis, float value) {
            engine::Vector3 vector = _getter();
            vector[axis] = value;
            _setter(vector);
        }

        std::function<engine::Vector3()> _getter;
        std::function<void(engine::Vector3)> _setter;
    };

    // Each fails with a GameError naming "target" when the target is null or destroyed.
    static Vector3Class Position(engine::Ref<engine::Transform> target);
    static Vector3Class LocalPosition(engine::Ref<engine::Transform> target);
    // World and local Euler angles in degrees.
    static Vector3Class Euler(engine::Ref<engine::Transform> target);
    static Vector3Class LocalEuler(engine::Ref<engine::Transform> target);
    static Vector3Class Velocity(engine::Ref<engine::Rigidbody> target);
};

}  // namespace Velk::Utilities
