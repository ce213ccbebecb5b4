/*
 * Describes the unscaled capsule, taking radius and height as positive whatever their sign.
 */
#include "engine/physics/CapsuleCollider.h"

#include <cmath>

namespace engine {

ColliderGeometry CapsuleCollider::LocalGeometry() const {
    ColliderGeometry geometry;
    geometry.kind = ColliderGeometry::Kind::Capsule;
    geometry.radius = std::abs(radius_);
    geometry.height = std::abs(height_);
    // An axis outside 0 to 2 becomes Y, because the axis later indexes vectors.
    geometry.axis = direction_ >= 0 && direction_ <= 2 ? direction_ : 1;
    return geometry;
}

}  // namespace engine
