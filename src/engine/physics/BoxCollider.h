// A box collider: `size` along the object's axes, around `center`.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
    DELVE_TYPE(BoxCollider)
public:
    Vector3 size() const { return size_; }
    void SetSize(Vector3 size) {
        size_ = size;
        ShapeChanged();
    }

    static void Reflect(TypeBuilder<BoxCollider>& type) {
        type.Base<Collider>().Field("size", &BoxCollider::size_, Vector3(1.0f));
    }

protected:
    ColliderGeometry LocalGeometry() const override;

private:
    Vector3 size_{1.0f};
};

}  // namespace engine
