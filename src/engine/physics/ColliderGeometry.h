// The shape of a collider in its own frame, with the object's scale already applied: what the
// physics world builds its shapes from and what closest-point queries measure against.
#pragma once

#include <vector>

#include "engine/math/Math.h"

namespace engine {

struct ColliderGeometry {
    enum class Kind { Box, Sphere, Capsule, ConvexHull };

    Kind kind = Kind::Box;
    Vector3 center{0.0f};         // offset of the shape from the object, in the object's axes
    Vector3 halfExtents{0.5f};    // box
    float radius = 0.5f;          // sphere, capsule
    float height = 2.0f;          // capsule, from cap to cap
    int axis = 1;                 // capsule: 0 along X, 1 along Y, 2 along Z
    std::vector<Vector3> points;  // convex hull

    // Volume of the shape (of the hull's bounding box for a convex hull).
    float Volume() const;
    // The point of the shape nearest to `point` (both in the shape's frame, centre included); a
    // point inside is its own nearest point. Convex hulls are measured by the physics world.
    Vector3 ClosestPoint(Vector3 point) const;
};

}  // namespace engine
