// A convex collider: the convex hull of `points` (in the object's frame), set by code or content.
// A hull needs at least four points that are not all in one plane; otherwise the collider has no
// shape and says so in the log when it joins the world.
#pragma once

#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

class MeshCollider final : public Collider {
    DELVE_TYPE(MeshCollider)
public:
    const std::vector<Vector3>& points() const { return points_; }
    void SetPoints(std::vector<Vector3> points) {
        points_ = std::move(points);
        ShapeChanged();
    }

    static void Reflect(TypeBuilder<MeshCollider>& type) {
        type.Base<Collider>().Field("points", &MeshCollider::points_);
    }

protected:
    ColliderGeometry LocalGeometry() const override;

private:
    std::vector<Vector3> points_;
};

}  // namespace engine
