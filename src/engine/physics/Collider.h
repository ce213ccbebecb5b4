// Base of the shapes the physics world knows (box, sphere, capsule, convex hull). A collider on an
// object with a Rigidbody, or below one, is part of that body; otherwise it is static. It joins
// the world while it is active and enabled and leaves it at once when it is disabled,
// deactivated or destroyed. Shapes follow the object's lossy scale.
#pragma once

#include "engine/math/Math.h"
#include "engine/physics/ColliderGeometry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Reflection.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;

namespace physics_detail {
struct ColliderRecord;
struct WorldState;
}  // namespace physics_detail

class Collider : public Component {
    DELVE_TYPE(Collider)
public:
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool isTrigger);
    Vector3 center() const { return center_; }
    void SetCenter(Vector3 center);

    // The body this collider is part of, or null when it is static (or not in a world).
    Rigidbody* attachedRigidbody() const;
    // The point on the collider nearest to `worldPoint`; a point inside is its own nearest point.
    Vector3 ClosestPoint(Vector3 worldPoint) const;
    // The shape in world units (object scale applied), in the object's frame.
    ColliderGeometry WorldGeometry() const;
    float Volume() const { return WorldGeometry().Volume(); }
    // True while the collider takes part in the physics world.
    bool IsInWorld() const { return record_ != nullptr; }

    static void Reflect(TypeBuilder<Collider>& type) {
        type.Field("isTrigger", &Collider::isTrigger_, false)
            .Field("center", &Collider::center_, Vector3(0.0f));
    }

protected:
    // The unscaled shape, centred on the origin; WorldGeometry scales it.
    virtual ColliderGeometry LocalGeometry() const = 0;
    // Subclasses call this when a field of their shape changes.
    void ShapeChanged();
    physics_detail::ColliderRecord* record() const { return record_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend struct physics_detail::WorldState;

    bool isTrigger_ = false;
    Vector3 center_{0.0f};
    physics_detail::ColliderRecord* record_ = nullptr;
};

}  // namespace engine
