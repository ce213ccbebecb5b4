/*
 * Tests boxes, spheres and capsules directly: whether two lie within a gap, and where a ray first
 * enters one. PrimitiveOf reduces a collider's geometry to the few numbers needed. WithinGap
 * treats round shapes as core segments with a radius and compares squared distances, and looks for
 * a separating axis between two boxes. RayHitsPrimitive takes the ray into the shape's frame, runs
 * that shape's test and turns the normal back. Poses must hold no scale and ray directions must
 * have length 1. Nothing is kept between calls.
 */
#include "engine/physics/detail/Primitives.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/physics/detail/BulletMath.h"

namespace engine::physics_detail {
namespace {

// A ray starting this close to a shape counts as starting inside it.
constexpr btScalar kInside = 1e-5f;
// Squared lengths, determinants and direction parts below this count as zero, so none of them is
// divided by.
constexpr btScalar kTiny = 1e-12f;
// Keeps the cross-product axes of nearly parallel boxes from reading as separating.
constexpr btScalar kParallel = 1e-6f;
// As thin as the shapes Bullet is given (see BuildShape).
constexpr btScalar kSmallest = 1e-4f;

bool IsRound(const Primitive& shape) {
    return shape.kind == Primitive::Kind::Sphere || shape.kind == Primitive::Kind::Capsule;
}

// The core segment of a sphere (a point) or capsule, in world space.
void CoreSegment(const Primitive& shape, const btTransform& pose, btVector3& from, btVector3& to) {
    const btVector3 half = shape.kind == Primitive::Kind::Capsule
                               ? pose.getBasis().getColumn(shape.axis) * shape.halfSegment
                               : btVector3(0, 0, 0);
    from = pose.getOrigin() - half;
    to = pose.getOrigin() + half;
}

btScalar PointBoxDistance2(const btVector3& point, const btVector3& halfExtents) {
    btScalar sum = 0.0f;
    for (int i = 0; i < 3; ++i) {
        // An axis on which the point lies between the faces adds nothing, so a point inside
        // measures 0. For half extents of 1, (3, 0, 5) gives 4 + 0 + 16 = 20.
        const btScalar outside = std::max(std::abs(point[i]) - halfExtents[i], btScalar(0));
        sum += outside * outside;
    }
    return sum;
}

// Separating axis test: the three axes of each box and the nine cross products between them. One
// axis with more than `gap` between the boxes proves them apart. With a positive gap it leans
// towards true: two corners facing each other may pass at slightly more than the gap, as the line
// between them is not among the axes tried.
bool BoxesWithinGap(const btVector3& a, const btTransform& poseA, const btVector3& b,
                    const btTransform& poseB, btScalar gap) {
    // r[i][j] is a's axis i dotted with b's axis j, and t is b's centre in a's frame, so the axes
    // of a become plain coordinates.
    const btMatrix3x3 r = poseA.getBasis().transposeTimes(poseB.getBasis());
    const btVector3 t = (poseB.getOrigin() - poseA.getOrigin()) * poseA.getBasis();
    btScalar absR[3][3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            absR[i][j] = std::abs(r[i][j]) + kParallel;
        }
    }
    for (int i = 0; i < 3; ++i) {
        const btScalar rb = b[0] * absR[i][0] + b[1] * absR[i][1] + b[2] * absR[i][2];
        // Aligned cubes with half extents of 1, centres 2.3 apart on x and a gap of 0.2 are
        // separated here, since 2.3 is more than 1 + 1 + 0.2.
        if (std::abs(t[i]) > a[i] + rb + gap) {
            return false;
        }
    }
    for (int j = 0; j < 3; ++j) {
        const btScalar ra = a[0] * absR[0][j] + a[1] * absR[1][j] + a[2] * absR[2][j];
        const btScalar along = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (std::abs(along) > ra + b[j] + gap) {
            return false;
        }
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3;
        const int i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3;
            const int j2 = (j + 2) % 3;
            // A box has no extent along a cross product with its own axis, so only its other two
            // axes add to the reach.
            const btScalar ra = a[i1] * absR[i2][j] + a[i2] * absR[i1][j];
            const btScalar rb = b[j1] * absR[i][j2] + b[j2] * absR[i][j1];
            const btScalar along = t[i2] * r[i1][j] - t[i1] * r[i2][j];
            // The axis is the cross product of two unit axes: its length scales the gap.
            const btScalar length = std::sqrt(std::max(btScalar(0), 1.0f - r[i][j] * r[i][j]));
            if (std::abs(along) > ra + rb + gap * length) {
                return false;
            }
        }
    }
    return true;
}

// Entry of a ray (origin outside) into a sphere at `center`; false when it misses.
bool RayEntersSphere(const btVector3& origin, const btVector3& direction, const btVector3& center,
                     btScalar radius, btScalar& distance) {
    const btVector3 offset = origin - center;
    const btScalar b = offset.dot(direction);
    const btScalar c = offset.length2() - radius * radius;
    // The quadratic has no leading factor because the direction has length 1. From 5 away, aimed
    // at the centre of a sphere of radius 1, b = -5, c = 24, the discriminant is 1 and the
    // distance 4.
    const btScalar discriminant = b * b - c;
    if (discriminant < 0.0f) {
        return false;
    }
    distance = -b - std::sqrt(discriminant);
    // A negative distance means the entry lies behind the origin.
    return distance >= 0.0f;
}

bool RayHitsBox(const btVector3& halfExtents, const btVector3& origin, const btVector3& direction,
                btScalar maxDistance, RayHitOnShape& hit) {
    if (PointBoxDistance2(origin, halfExtents) < kInside * kInside) {
        return false;
    }
    // The ray is inside the box while it is between all three pairs of faces at once: from the
    // latest entry to the earliest exit. The axis of the latest entry gives the face that is hit.
    btScalar enter = 0.0f;
    btScalar leave = maxDistance;
    int face = -1;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to these two faces never crosses them: either it misses the box
        // altogether or this axis sets no bound.
        if (std::abs(direction[i]) < kTiny) {
            if (std::abs(origin[i]) > halfExtents[i]) {
                return false;
            }
            continue;
        }
        btScalar near = (-halfExtents[i] - origin[i]) / direction[i];
        btScalar far = (halfExtents[i] - origin[i]) / direction[i];
        if (near > far) {
            std::swap(near, far);
        }
        // From (-5, 0, 0) along +x to a box with half extents of 1, near is 4 and far 6, so the
        // hit is at 4 with normal (-1, 0, 0).
        if (near > enter) {
            enter = near;
            face = i;
        }
        leave = std::min(leave, far);
        if (enter > leave) {
            return false;
        }
    }
    // No face was entered beyond distance 0, so there is no normal to give.
    if (face < 0) {
        return false;
    }
    hit.distance = enter;
    hit.normal = btVector3(0, 0, 0);
    hit.normal[face] = direction[face] > 0.0f ? -1.0f : 1.0f;
    return true;
}

bool RayHitsCapsule(const Primitive& capsule, const btVector3& origin, const btVector3& direction,
                    btScalar maxDistance, RayHitOnShape& hit) {
    const int k = capsule.axis;
    btVector3 top(0, 0, 0);
    top[k] = capsule.halfSegment;
    const btScalar r = capsule.radius;
    // Passing the origin twice makes a segment without length, so this is the distance from a
    // point to the core.
    if (SegmentSegmentDistance2(origin, origin, -top, top) < (r + kInside) * (r + kInside)) {
        return false;
    }
    btScalar best = maxDistance;
    bool found = false;
    // The side: the ray against the infinite cylinder, kept where it lies between the caps.
    btVector3 flatOrigin = origin;
    btVector3 flatDirection = direction;
    flatOrigin[k] = 0.0f;
    flatDirection[k] = 0.0f;
    const btScalar a = flatDirection.length2();
    // A ray along the capsule's axis has no flat part and can enter only through a cap.
    if (a > kTiny) {
        const btScalar b = flatOrigin.dot(flatDirection);
        const btScalar c = flatOrigin.length2() - r * r;
        // The flattened direction may be shorter than 1, so `a` stays in the quadratic; t still
        // measures distance along the whole ray.
        const btScalar discriminant = b * b - a * c;
        if (discriminant >= 0.0f) {
            const btScalar t = (-b - std::sqrt(discriminant)) / a;
            const btScalar along = origin[k] + direction[k] * t;
            if (t >= 0.0f && t <= best && std::abs(along) <= capsule.halfSegment) {
                best = t;
                found = true;
                hit.normal = (flatOrigin + flatDirection * t) / r;
            }
        }
    }
    // The caps: the first entry into the union of the side and the two end spheres.
    for (const btVector3& center : {top, -top}) {
        btScalar t = 0.0f;
        // The half of each end sphere that faces the core lies inside the capsule. A ray entering
        // there has already met another part at a smaller t, which stands.
        if (RayEntersSphere(origin, direction, center, r, t) && t <= best) {
            best = t;
            found = true;
            hit.normal = (origin + direction * t - center) / r;
        }
    }
    // On a miss this is maxDistance and the normal is not set, so `hit` means something only when
    // true is returned.
    hit.distance = best;
    return found;
}

}  // namespace

Primitive PrimitiveOf(const ColliderGeometry& geometry) {
    Primitive shape;
    switch (geometry.kind) {
        case ColliderGeometry::Kind::Box:
            shape.kind = Primitive::Kind::Box;
            shape.halfExtents = ToBullet(glm::max(geometry.halfExtents, Vector3(kSmallest)));
            break;
        case ColliderGeometry::Kind::Sphere:
            shape.kind = Primitive::Kind::Sphere;
            shape.radius = std::max(geometry.radius, kSmallest);
            break;
        case ColliderGeometry::Kind::Capsule:
            shape.kind = Primitive::Kind::Capsule;
            shape.radius = std::max(geometry.radius, kSmallest);
            // The height includes both caps: height 2 and radius 0.5 leave a half segment of 0.5,
            // while height 0.8 leaves 0, a sphere.
            shape.halfSegment = std::max(0.0f, 0.5f * geometry.height - shape.radius);
            shape.axis = geometry.axis;
            break;
        case ColliderGeometry::Kind::ConvexHull:
            // Only the kind is set. WithinGap and RayHitsPrimitive return false for a hull without
            // testing it, so false there does not mean that it is clear.
            shape.kind = Primitive::Kind::Hull;
            break;
    }
    return shape;
}

// Finds the fractions s and t of the closest points: s is solved first against the endless second
// line, t follows from it, and s is solved again if t had to be clamped. Segments without length
// are taken as points first, as their squared length is a divisor.
btScalar SegmentSegmentDistance2(const btVector3& p0, const btVector3& p1, const btVector3& q0,
                                 const btVector3& q1) {
    const btVector3 d1 = p1 - p0;
    const btVector3 d2 = q1 - q0;
    const btVector3 r = p0 - q0;
    const btScalar a = d1.length2();
    const btScalar e = d2.length2();
    const btScalar f = d2.dot(r);
    btScalar s = 0.0f;
    btScalar t = 0.0f;
    if (a <= kTiny && e <= kTiny) {
        return r.length2();
    }
    if (a <= kTiny) {
        t = std::clamp(f / e, btScalar(0), btScalar(1));
    } else {
        const btScalar c = d1.dot(r);
        if (e <= kTiny) {
            s = std::clamp(-c / a, btScalar(0), btScalar(1));
        } else {
            const btScalar b = d1.dot(d2);
            // This is near zero for parallel segments, where no single s is best; 0 is then taken
            // and t adapts to it.
            const btScalar denominator = a * e - b * b;
            s = denominator > kTiny
                    ? std::clamp((b * f - c * e) / denominator, btScalar(0), btScalar(1))
                    : 0.0f;
            t = (b * s + f) / e;
            // For p from (0, 0, 0) to (1, 0, 0) and q from (2, 1, 0) to (2, 3, 0), s clamps to 1
            // and t comes out as -0.5. With t at 0, s is again 1 and the squared distance is 2.
            if (t < 0.0f) {
                t = 0.0f;
                s = std::clamp(-c / a, btScalar(0), btScalar(1));
            } else if (t > 1.0f) {
                t = 1.0f;
                s = std::clamp((b - c) / a, btScalar(0), btScalar(1));
            }
        }
    }
    return ((p0 + d1 * s) - (q0 + d2 * t)).length2();
}

btScalar SegmentBoxDistance2(const btVector3& p0, const btVector3& p1, const btVector3& halfExtents,
                             btScalar* nearest) {
    // Along the segment the squared distance is a quadratic between the points where it crosses
    // a face plane: each piece is minimised exactly.
    const btVector3 d = p1 - p0;
    // Room for the two ends and six plane crossings. The 1 moves up with each insertion, so it
    // stays last.
    std::array<btScalar, 8> cuts{0.0f, 1.0f};
    int count = 2;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < kTiny) {
            continue;
        }
        for (const btScalar plane : {-halfExtents[i], halfExtents[i]}) {
            const btScalar t = (plane - p0[i]) / d[i];
            if (t > 0.0f && t < 1.0f) {
                // Kept sorted as they come: there are six at most.
                int at = count++;
                for (; at > 1 && cuts[static_cast<std::size_t>(at - 1)] > t; --at) {
                    cuts[static_cast<std::size_t>(at)] = cuts[static_cast<std::size_t>(at - 1)];
                }
                cuts[static_cast<std::size_t>(at)] = t;
            }
        }
    }
    btScalar best = PointBoxDistance2(p0, halfExtents);
    btScalar bestAt = 0.0f;
    const auto consider = [&](btScalar t) {
        const btScalar distance2 = PointBoxDistance2(p0 + d * t, halfExtents);
        // On a tie the earlier candidate stands, and p0 comes first. A core parallel to the face
        // it lies over thus gives nearest = 0, and CapsuleBoxAlgorithm reports just its two ends.
        if (distance2 < best) {
            best = distance2;
            bestAt = t;
        }
    };
    consider(1.0f);
    for (int piece = 0; piece + 1 < count; ++piece) {
        const btScalar from = cuts[static_cast<std::size_t>(piece)];
        const btScalar to = cuts[static_cast<std::size_t>(piece + 1)];
        // No coordinate crosses a face plane within a piece, so its middle tells which axes are
        // outside throughout.
        const btVector3 middle = p0 + d * (0.5f * (from + to));
        btScalar a = 0.0f;
        btScalar b = 0.0f;
        for (int i = 0; i < 3; ++i) {
            if (std::abs(middle[i]) > halfExtents[i]) {
                const btScalar face = middle[i] > 0.0f ? halfExtents[i] : -halfExtents[i];
                a += d[i] * d[i];
                b += d[i] * (p0[i] - face);
            }
        }
        // From (3, 0, 0) to (0, 3, 0) with half extents of 1, the piece from 1/3 to 2/3 has a = 18
        // and b = -9, so t = 0.5 and the squared distance is 0.5. When a is zero the distance is
        // the same all along the piece, and its start will do.
        consider(a > kTiny ? std::clamp(-b / a, from, to) : from);
    }
    if (nearest != nullptr) {
        *nearest = bestAt;
    }
    return best;
}

bool WithinGap(const Primitive& a, const btTransform& poseA, const Primitive& b,
               const btTransform& poseB, btScalar gap) {
    if (a.kind == Primitive::Kind::Hull || b.kind == Primitive::Kind::Hull) {
        return false;
    }
    if (IsRound(a) && IsRound(b)) {
        btVector3 a0, a1, b0, b1;
        CoreSegment(a, poseA, a0, a1);
        CoreSegment(b, poseB, b0, b1);
        // The radii and the gap are added to the reach, so cores alone are compared, squared to
        // spare a root.
        const btScalar reach = a.radius + b.radius + gap;
        return SegmentSegmentDistance2(a0, a1, b0, b1) <= reach * reach;
    }
    if (IsRound(a) || IsRound(b)) {
        const Primitive& round = IsRound(a) ? a : b;
        const btTransform& roundPose = IsRound(a) ? poseA : poseB;
        const Primitive& box = IsRound(a) ? b : a;
        const btTransform& boxPose = IsRound(a) ? poseB : poseA;
        btVector3 from, to;
        CoreSegment(round, roundPose, from, to);
        // In the box's frame the box is centred and aligned, as the distance functions expect.
        from = boxPose.invXform(from);
        to = boxPose.invXform(to);
        const btScalar reach2 = (round.radius + gap) * (round.radius + gap);
        // An end within reach settles it (a capsule standing on a floor) without the whole
        // segment's measure.
        return PointBoxDistance2(from, box.halfExtents) <= reach2 ||
               PointBoxDistance2(to, box.halfExtents) <= reach2 ||
               SegmentBoxDistance2(from, to, box.halfExtents) <= reach2;
    }
    return BoxesWithinGap(a.halfExtents, poseA, b.halfExtents, poseB, gap);
}

bool RayHitsPrimitive(const Primitive& shape, const btTransform& pose, const btVector3& origin,
                      const btVector3& direction, btScalar maxDistance, RayHitOnShape& hit) {
    // The pose only turns and moves, so a distance found in the shape's frame holds in the world
    // too; just the normal needs turning back.
    const btVector3 localOrigin = pose.invXform(origin);
    const btVector3 localDirection = direction * pose.getBasis();
    bool found = false;
    switch (shape.kind) {
        case Primitive::Kind::Box:
            found = RayHitsBox(shape.halfExtents, localOrigin, localDirection, maxDistance, hit);
            break;
        case Primitive::Kind::Sphere: {
            // A ray that starts inside hits nothing, as in the box and capsule tests.
            if (localOrigin.length2() < (shape.radius + kInside) * (shape.radius + kInside)) {
                return false;
            }
            btScalar t = 0.0f;
            found =
                RayEntersSphere(localOrigin, localDirection, btVector3(0, 0, 0), shape.radius, t) &&
                t <= maxDistance;
            if (found) {
                hit.distance = t;
                hit.normal = (localOrigin + localDirection * t) / shape.radius;
            }
            break;
        }
        case Primitive::Kind::Capsule:
            found = RayHitsCapsule(shape, localOrigin, localDirection, maxDistance, hit);
            break;
        case Primitive::Kind::Hull:
            return false;
    }
    if (found) {
        hit.normal = (pose.getBasis() * hit.normal).normalized();
    }
    return found;
}

}  // namespace engine::physics_detail
