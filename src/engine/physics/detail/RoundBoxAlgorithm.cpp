/*
 * Finds contacts by moving the round shape's core into the box's frame, where the box is
 * axis-aligned and the nearest point comes from clamping. CreateFunc builds one algorithm per
 * pair, which holds one manifold from construction to destruction. Each processCollision call
 * measures the core at up to three places and adds the close ones, turned back to world space, to
 * that manifold. The order of box and round shape is fixed at creation and must match in later
 * calls.
 */
#include "engine/physics/detail/RoundBoxAlgorithm.h"

#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/detail/Primitives.h"

namespace engine::physics_detail {
namespace {

// The dispatcher's pool holds algorithms of the sizes Bullet's own come in.
static_assert(sizeof(RoundBoxAlgorithm) <= sizeof(btSphereBoxCollisionAlgorithm));

// Ends and nearest point closer than this along the core count as one point.
constexpr btScalar kSamePoint = 1e-3f;

// In both cases of ContactOf, onBox + normal * distance is the round shape's own surface point,
// core - normal * radius.
struct BoxContact {
    btVector3 onBox;    // box frame
    btVector3 normal;   // box frame, from the box towards the round shape
    btScalar distance;  // between the surfaces; negative when they overlap
};

// A round shape's core (box frame) and radius.
struct Core {
    btVector3 from;
    btVector3 to;  // the same point for a sphere
    btScalar radius;
};

Core CoreOf(const btCollisionObjectWrapper& round, const btTransform& boxPose) {
    const btTransform& pose = round.getWorldTransform();
    const btCollisionShape& shape = *round.getCollisionShape();
    if (shape.getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
        const btVector3 centre = boxPose.invXform(pose.getOrigin());
        return {centre, centre, static_cast<const btSphereShape&>(shape).getRadius()};
    }
    const auto& capsule = static_cast<const btCapsuleShape&>(shape);
    // The half height leaves out the caps, so the two ends are the centres of the cap spheres.
    const btVector3 axis = pose.getBasis().getColumn(capsule.getUpAxis()) * capsule.getHalfHeight();
    return {boxPose.invXform(pose.getOrigin() - axis), boxPose.invXform(pose.getOrigin() + axis),
            capsule.getRadius()};
}

// The contact of the round shape's core point `core` (box frame) with the box.
BoxContact ContactOf(const btVector3& core, const btVector3& half, btScalar radius) {
    const btVector3 clamped(std::clamp(core.x(), -half.x(), half.x()),
                            std::clamp(core.y(), -half.y(), half.y()),
                            std::clamp(core.z(), -half.z(), half.z()));
    const btVector3 out = core - clamped;
    const btScalar length = out.length();
    // A core on the surface or inside equals its clamped point, which gives no direction and would
    // divide by zero. Outside, with half extents 1, core (0, 1.3, 0) and radius 0.5, the length is
    // 0.3 and the distance -0.2.
    if (length > SIMD_EPSILON) {
        return {clamped, out / length, length - radius};
    }
    // The core is inside: out through the nearest face.
    int face = 0;
    // With half extents 1 and core (0.2, 0.9, 0), the depths are 0.8, 0.1 and 1, so Y wins: the
    // normal is +Y, onBox is (0.2, 1, 0), and a radius of 0.5 gives distance -0.6. Ties keep the
    // earlier axis.
    btScalar depth = half.x() - std::abs(core.x());
    for (int i = 1; i < 3; ++i) {
        const btScalar d = half[i] - std::abs(core[i]);
        if (d < depth) {
            depth = d;
            face = i;
        }
    }
    btVector3 normal(0, 0, 0);
    normal[face] = core[face] >= 0.0f ? 1.0f : -1.0f;
    btVector3 onBox = core;
    onBox[face] = normal[face] * half[face];
    return {onBox, normal, -depth - radius};
}

}  // namespace

RoundBoxAlgorithm::RoundBoxAlgorithm(const btCollisionAlgorithmConstructionInfo& info,
                                     const btCollisionObjectWrapper* first,
                                     const btCollisionObjectWrapper* second, bool boxFirst)
    : btActivatingCollisionAlgorithm(info, first, second), boxFirst_(boxFirst) {
    const btCollisionObjectWrapper* round = boxFirst ? second : first;
    const btCollisionObjectWrapper* box = boxFirst ? first : second;
    // The round shape goes first whichever order the pair came in; the normals reported in
    // processCollision rely on this.
    manifold_ =
        m_dispatcher->getNewManifold(round->getCollisionObject(), box->getCollisionObject());
}

RoundBoxAlgorithm::~RoundBoxAlgorithm() {
    m_dispatcher->releaseManifold(manifold_);
}

void RoundBoxAlgorithm::processCollision(const btCollisionObjectWrapper* first,
                                         const btCollisionObjectWrapper* second,
                                         const btDispatcherInfo&, btManifoldResult* result) {
    const btCollisionObjectWrapper* roundWrap = boxFirst_ ? second : first;
    const btCollisionObjectWrapper* boxWrap = boxFirst_ ? first : second;
    const auto& box = *static_cast<const btBoxShape*>(boxWrap->getCollisionShape());
    const btTransform& boxPose = boxWrap->getWorldTransform();
    // Must precede any addContactPoint, which writes into this manifold.
    result->setPersistentManifold(manifold_);

    const Core core = CoreOf(*roundWrap, boxPose);
    const btVector3 half = box.getHalfExtentsWithMargin();
    // Points still slightly apart are reported too, with a positive distance.
    const btScalar threshold =
        manifold_->getContactBreakingThreshold() + result->m_closestPointDistanceThreshold;
    const btScalar length = (core.to - core.from).length();

    // The manifold holds the round shape first: Bullet takes the normal towards it and the point
    // on the box.
    const auto report = [&](btScalar along) {
        const BoxContact contact = ContactOf(core.from.lerp(core.to, along), half, core.radius);
        if (contact.distance < threshold) {
            result->addContactPoint(boxPose.getBasis() * contact.normal, boxPose * contact.onBox,
                                    contact.distance);
        }
    };
    report(0.0f);
    if (length > kSamePoint) {
        btScalar nearest = 0.0f;
        SegmentBoxDistance2(core.from, core.to, half, &nearest);
        // Skips a middle point that would repeat an end: on a core 1 long, nearest 0.0005 is
        // dropped and 0.3 kept.
        if (length * std::min(nearest, 1.0f - nearest) > kSamePoint) {
            report(nearest);
        }
        // Both ends are offered even when the middle is nearer, so a capsule lying flat rests on
        // two points instead of pivoting on one.
        report(1.0f);
    }
    // Runs even when nothing was added, so that points kept from earlier steps are dropped once
    // the shapes part.
    result->refreshContactPoints();
}

void RoundBoxAlgorithm::getAllContactManifolds(btManifoldArray& manifolds) {
    manifolds.push_back(manifold_);
}

btCollisionAlgorithm* RoundBoxAlgorithm::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* first,
    const btCollisionObjectWrapper* second) {
    // The memory belongs to the dispatcher's pool, hence the placement new.
    void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(RoundBoxAlgorithm));
    return new (memory) RoundBoxAlgorithm(info, first, second, m_swapped);
}

}  // namespace engine::physics_detail
