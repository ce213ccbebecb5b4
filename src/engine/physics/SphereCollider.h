// A sphere collider of `radius` around `center`; the object's largest scale axis scales it.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider final : public Collider {
    DELVE_TYPE(SphereCollider)
public:
    float radius() const { return radius_; }
    void SetRadius(float radius) {
        radius_ = radius;
        ShapeChanged();
    }

    static void Reflect(TypeBuilder<SphereCollider>& type) {
        type.Base<Collider>().Field("radius", &SphereCollider::radius_, 0.5f);
    }

protected:
    ColliderGeometry LocalGeometry() const override;

private:
    float radius_ = 0.5f;
};

}  // namespace engine
