/*
 * Turns a capsule and a box into at most three contact points per call. The capsule's core segment
 * is carried into the box's frame, SegmentBoxDistance2 finds where along it the box is nearest,
 * and ContactOf makes a contact for each end and for that point; those under the threshold go back
 * to world space. One manifold, taken from the dispatcher at construction and given back at
 * destruction, keeps the points between steps. The pair may arrive in either order, and boxFirst_
 * says which.
 */
#include "engine/physics/detail/CapsuleBoxAlgorithm.h"

#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/detail/Primitives.h"

namespace engine::physics_detail {
namespace {

// The dispatcher's pool holds algorithms of the sizes Bullet's own come in.
static_assert(sizeof(CapsuleBoxAlgorithm) <= sizeof(btSphereBoxCollisionAlgorithm));

// Ends and nearest point closer than this along the core count as one point.
constexpr btScalar kSamePoint = 1e-3f;

struct BoxContact {
    btVector3 onBox;    // box frame
    btVector3 normal;   // box frame, from the box towards the capsule
    btScalar distance;  // between the surfaces; negative when they overlap
};

// The contact of the capsule's core point `core` (box frame) with the box.
BoxContact ContactOf(const btVector3& core, const btVector3& half, btScalar radius) {
    // Clamping gives the box's point nearest to the core. A core inside the box is left unchanged,
    // so `out` is then zero and has no direction to use.
    const btVector3 clamped(std::clamp(core.x(), -half.x(), half.x()),
                            std::clamp(core.y(), -half.y(), half.y()),
                            std::clamp(core.z(), -half.z(), half.z()));
    const btVector3 out = core - clamped;
    const btScalar length = out.length();
    // With half extents of 1, radius 0.5 and a core at (0, 1.3, 0), the point on the box is (0, 1,
    // 0), the length 0.3 and the distance -0.2, an overlap.
    if (length > SIMD_EPSILON) {
        return {clamped, out / length, length - radius};
    }
    // The core is inside: out through the nearest face.
    int face = 0;
    // Half extents (1, 2, 3) and a core at (0.5, 1.8, 0) give depths 0.5, 0.2 and 3, so the y face
    // is taken; a tie keeps the earlier axis.
    btScalar depth = half.x() - std::abs(core.x());
    for (int i = 1; i < 3; ++i) {
        const btScalar d = half[i] - std::abs(core[i]);
        if (d < depth) {
            depth = d;
            face = i;
        }
    }
    btVector3 normal(0, 0, 0);
    // A core on the centre plane goes out through the positive face, so the normal is never zero.
    normal[face] = core[face] >= 0.0f ? 1.0f : -1.0f;
    btVector3 onBox = core;
    onBox[face] = normal[face] * half[face];
    // To part, the capsule must travel the depth and its radius too: 0.2 and 0.5 give -0.7.
    return {onBox, normal, -depth - radius};
}

}  // namespace

CapsuleBoxAlgorithm::CapsuleBoxAlgorithm(const btCollisionAlgorithmConstructionInfo& info,
                                         const btCollisionObjectWrapper* first,
                                         const btCollisionObjectWrapper* second, bool boxFirst)
    : btActivatingCollisionAlgorithm(info, first, second), boxFirst_(boxFirst) {
    const btCollisionObjectWrapper* capsule = boxFirst ? second : first;
    const btCollisionObjectWrapper* box = boxFirst ? first : second;
    manifold_ =
        m_dispatcher->getNewManifold(capsule->getCollisionObject(), box->getCollisionObject());
}

CapsuleBoxAlgorithm::~CapsuleBoxAlgorithm() {
    m_dispatcher->releaseManifold(manifold_);
}

void CapsuleBoxAlgorithm::processCollision(const btCollisionObjectWrapper* first,
                                           const btCollisionObjectWrapper* second,
                                           const btDispatcherInfo&, btManifoldResult* result) {
    const btCollisionObjectWrapper* capsuleWrap = boxFirst_ ? second : first;
    const btCollisionObjectWrapper* boxWrap = boxFirst_ ? first : second;
    const auto& capsule = *static_cast<const btCapsuleShape*>(capsuleWrap->getCollisionShape());
    const auto& box = *static_cast<const btBoxShape*>(boxWrap->getCollisionShape());
    const btTransform& capsulePose = capsuleWrap->getWorldTransform();
    const btTransform& boxPose = boxWrap->getWorldTransform();
    // Set before any report, because addContactPoint and refreshContactPoints work on this
    // manifold.
    result->setPersistentManifold(manifold_);

    const btVector3 axis =
        capsulePose.getBasis().getColumn(capsule.getUpAxis()) * capsule.getHalfHeight();
    const btVector3 from = boxPose.invXform(capsulePose.getOrigin() - axis);
    const btVector3 to = boxPose.invXform(capsulePose.getOrigin() + axis);
    const btVector3 half = box.getHalfExtentsWithMargin();
    const btScalar radius = capsule.getRadius();
    // Points that are still apart but closer than this are reported as well, with a positive
    // distance.
    const btScalar threshold =
        manifold_->getContactBreakingThreshold() + result->m_closestPointDistanceThreshold;
    btScalar nearest = 0.0f;
    SegmentBoxDistance2(from, to, half, &nearest);
    const btScalar length = (to - from).length();

    // The manifold holds the capsule first: Bullet takes the normal towards it and the point on
    // the box.
    const auto report = [&](btScalar along) {
        const BoxContact contact = ContactOf(from.lerp(to, along), half, radius);
        if (contact.distance < threshold) {
            result->addContactPoint(boxPose.getBasis() * contact.normal, boxPose * contact.onBox,
                                    contact.distance);
        }
    };
    report(0.0f);
    // The point between counts only when it is clear of both ends. On a core 2 long, nearest =
    // 0.0002 lies 0.0004 from the first end and is dropped, as that end is already reported.
    if (length * std::min(nearest, 1.0f - nearest) > kSamePoint) {
        report(nearest);
    }
    // A core without length is a single point, which the first report has covered.
    if (length > kSamePoint) {
        report(1.0f);
    }
    // Comes after the new points: Bullet brings the kept ones up to the present poses and drops
    // those that have moved too far apart.
    result->refreshContactPoints();
}

void CapsuleBoxAlgorithm::getAllContactManifolds(btManifoldArray& manifolds) {
    manifolds.push_back(manifold_);
}

btCollisionAlgorithm* CapsuleBoxAlgorithm::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* first,
    const btCollisionObjectWrapper* second) {
    // Built in place in the dispatcher's memory. m_swapped becomes boxFirst, so it must be set on
    // the function registered for (box, capsule).
    void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(CapsuleBoxAlgorithm));
    return new (memory) CapsuleBoxAlgorithm(info, first, second, m_swapped);
}

}  // namespace engine::physics_detail
