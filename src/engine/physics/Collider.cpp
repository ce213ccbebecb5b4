/*
 * Connects a collider component to its record in the physics world and turns its local shape into
 * world units. Enabling adds it to the world, disabling removes it, and the setters ask the
 * record's owner to refresh it. A null record means the collider is in no world, so each use of
 * the record is guarded. WorldGeometry scales what the subclass's LocalGeometry returns, and
 * ClosestPoint measures against that result.
 */
#include "engine/physics/Collider.h"

#include <algorithm>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/WorldState.h"

namespace engine {
namespace {

float LargestOf(float a, float b) {
    return std::max(std::abs(a), std::abs(b));
}

}  // namespace

void Collider::SetIsTrigger(bool isTrigger) {
    // Setting the same value again does not trigger a refresh.
    if (isTrigger_ != isTrigger) {
        isTrigger_ = isTrigger;
        ShapeChanged();
    }
}

void Collider::SetCenter(Vector3 center) {
    center_ = center;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    if (record_ != nullptr) {
        record_->owner->RefreshCollider(*record_);
    }
}

Rigidbody* Collider::attachedRigidbody() const {
    // Pending placement runs before the body is read, so the answer reflects it.
    if (record_ != nullptr) {
        record_->owner->PlacePending();
    }
    return record_ != nullptr && record_->body != nullptr ? record_->body->rigidbody : nullptr;
}

ColliderGeometry Collider::WorldGeometry() const {
    ColliderGeometry geometry = LocalGeometry();
    const Vector3 scale = transform().lossyScale();
    const Vector3 size = glm::abs(scale);
    // The centre keeps the sign of the scale, so a mirrored object mirrors its offset, while box,
    // sphere and capsule sizes use the absolute scale.
    geometry.center = center_ * scale;
    switch (geometry.kind) {
        case ColliderGeometry::Kind::Box:
            geometry.halfExtents *= size;
            break;
        case ColliderGeometry::Kind::Sphere:
            // A sphere cannot stretch, so the largest axis scale wins: scale (1, 3, 2) triples the
            // radius.
            geometry.radius *= std::max({size.x, size.y, size.z});
            break;
        case ColliderGeometry::Kind::Capsule: {
            const int a = geometry.axis;
            // The two axes across the capsule set its radius. For axis 1 these are 2 and 0, so
            // scale (2, 3, 1) turns radius 0.5 and height 2 into 1 and 6.
            geometry.radius *= LargestOf(size[(a + 1) % 3], size[(a + 2) % 3]);
            geometry.height *= size[a];
            break;
        }
        case ColliderGeometry::Kind::ConvexHull:
            for (Vector3& point : geometry.points) {
                // Hull points take the signed scale, since mirroring changes an asymmetric hull.
                point *= scale;
            }
            break;
    }
    return geometry;
}

Vector3 Collider::ClosestPoint(Vector3 worldPoint) const {
    const ColliderGeometry geometry = WorldGeometry();
    const Vector3 origin = transform().position();
    const Quaternion rotation = transform().rotation();
    // Only position and rotation are undone here, because the geometry already contains the scale.
    const Vector3 local = glm::inverse(rotation) * (worldPoint - origin);
    const Vector3 nearest = geometry.kind == ColliderGeometry::Kind::ConvexHull
                                ? physics_detail::ClosestPointOnHull(geometry, local)
                                : geometry.ClosestPoint(local);
    // A point inside stays exactly where it is, free of the round trip's rounding.
    return nearest == local ? worldPoint : origin + rotation * nearest;
}

void Collider::OnEnable() {
    if (PhysicsWorld::HasInstance()) {
        PhysicsWorld::Instance().Add(*this);
    }
}

void Collider::OnDisable() {
    if (record_ != nullptr) {
        record_->owner->RemoveCollider(*record_);
    }
}

}  // namespace engine
