/*
 * Turns the signed full size into positive half extents, so a size of -2 gives 1.
 */
#include "engine/physics/BoxCollider.h"

namespace engine {

ColliderGeometry BoxCollider::LocalGeometry() const {
    ColliderGeometry geometry;
    geometry.kind = ColliderGeometry::Kind::Box;
    geometry.halfExtents = glm::abs(size_) * 0.5f;
    return geometry;
}

}  // namespace engine
