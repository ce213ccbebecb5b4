// A capsule collider: `height` from cap to cap along `direction` (0 X, 1 Y, 2 Z), `radius` across.
// A height below twice the radius makes a sphere.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider final : public Collider {
    DELVE_TYPE(CapsuleCollider)
public:
    float radius() const { return radius_; }
    void SetRadius(float radius) {
        radius_ = radius;
        ShapeChanged();
    }
    float height() const { return height_; }
    void SetHeight(float height) {
        height_ = height;
        ShapeChanged();
    }
    int direction() const { return direction_; }
    void SetDirection(int direction) {
        direction_ = direction;
        ShapeChanged();
    }

    static void Reflect(TypeBuilder<CapsuleCollider>& type) {
        type.Base<Collider>()
            .Field("radius", &CapsuleCollider::radius_, 0.5f)
            .Field("height", &CapsuleCollider::height_, 2.0f)
            .Field("direction", &CapsuleCollider::direction_, 1);
    }

protected:
    ColliderGeometry LocalGeometry() const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace engine
