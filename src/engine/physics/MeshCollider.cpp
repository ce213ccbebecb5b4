/*
 * Describes the collider's stored points as an unscaled convex hull.
 */
#include "engine/physics/MeshCollider.h"

namespace engine {

ColliderGeometry MeshCollider::LocalGeometry() const {
    ColliderGeometry geometry;
    geometry.kind = ColliderGeometry::Kind::ConvexHull;
    // A copy, so scaling the result leaves points_ intact.
    geometry.points = points_;
    return geometry;
}

}  // namespace engine
