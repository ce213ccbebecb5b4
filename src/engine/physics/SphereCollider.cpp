/*
 * Builds the sphere's geometry from the radius's magnitude, so -0.5 gives the same sphere as 0.5.
 */
#include "engine/physics/SphereCollider.h"

#include <cmath>

namespace engine {

ColliderGeometry SphereCollider::LocalGeometry() const {
    ColliderGeometry geometry;
    geometry.kind = ColliderGeometry::Kind::Sphere;
    geometry.radius = std::abs(radius_);
    return geometry;
}

}  // namespace engine
