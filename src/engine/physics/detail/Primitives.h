// Exact measures for the shapes that have a closed form (boxes, spheres, capsules), in the shape's
// own frame, centred on its origin: how far apart two of them are and where a ray meets one.
// Trigger overlaps and ray casts use these instead of Bullet's general convex algorithms; hulls
// have no closed form and are left to Bullet.
#pragma once

#include <LinearMath/btTransform.h>

#include "engine/physics/ColliderGeometry.h"

namespace engine::physics_detail {

struct Primitive {
    enum class Kind { Box, Sphere, Capsule, Hull };

    Kind kind = Kind::Box;
    btVector3 halfExtents{0.5f, 0.5f, 0.5f};  // box
    btScalar radius = 0.5f;                   // sphere, capsule
    btScalar halfSegment = 0.0f;              // capsule: from its centre to a cap's centre
    int axis = 1;                             // capsule: 0 along X, 1 along Y, 2 along Z
};

// The primitive of a collider's scaled geometry (the centre offset is part of the pose).
Primitive PrimitiveOf(const ColliderGeometry& geometry);

// Whether two shapes at these poses come within `gap` of each other (touching or overlapping
// counts). False for hulls, whose distance the caller measures another way.
bool WithinGap(const Primitive& a, const btTransform& poseA, const Primitive& b,
               const btTransform& poseB, btScalar gap);

struct RayHitOnShape {
    btScalar distance = 0.0f;  // along the unit direction
    btVector3 normal{0.0f, 0.0f, 0.0f};
};

// Where a ray from `origin` along the unit `direction` first enters the shape within
// `maxDistance`. A ray that starts inside the shape (or on its surface) does not hit it. Not for
// hulls.
bool RayHitsPrimitive(const Primitive& shape, const btTransform& pose, const btVector3& origin,
                      const btVector3& direction, btScalar maxDistance, RayHitOnShape& hit);

// Squared distances used by the tests above, exposed for the geometry's own tests.
btScalar SegmentSegmentDistance2(const btVector3& p0, const btVector3& p1, const btVector3& q0,
                                 const btVector3& q1);
// From the segment p0-p1 to the box of `halfExtents` centred on the origin (0 when they meet);
// `nearest`, when given, receives where along the segment (0 to 1) the distance is smallest.
btScalar SegmentBoxDistance2(const btVector3& p0, const btVector3& p1, const btVector3& halfExtents,
                             btScalar* nearest = nullptr);

}  // namespace engine::physics_detail
