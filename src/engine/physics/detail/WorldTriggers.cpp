// Trigger overlaps: each broadphase pair with a trigger is measured exactly while Bullet detects
// collisions, instead of through its contact algorithms (a trigger needs no contact points, and
// those algorithms cost many times more, above all for a capsule standing on a box).
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include "engine/physics/detail/WorldState.h"

namespace engine::physics_detail {
namespace {

// Trigger overlaps count from this distance on.
constexpr btScalar kTriggerGap = 0.01f;

// Hulls have no closed form: Bullet measures them (its shapes carry margins; the distance it
// gives is between the shapes without them).
bool HullsWithinGap(const ColliderRecord& a, const btTransform& poseA, const ColliderRecord& b,
                    const btTransform& poseB) {
    const auto* shapeA = static_cast<const btConvexShape*>(a.shape.get());
    const auto* shapeB = static_cast<const btConvexShape*>(b.shape.get());
    btGjkEpaSolver2::sResults result;
    if (!btGjkEpaSolver2::Distance(shapeA, poseA, shapeB, poseB,
                                   poseB.getOrigin() - poseA.getOrigin(), result)) {
        return result.status == btGjkEpaSolver2::sResults::Penetrating;
    }
    return result.distance - shapeA->getMargin() - shapeB->getMargin() <= kTriggerGap;
}

bool Touch(const ColliderRecord& a, const btTransform& poseA, const ColliderRecord& b,
           const btTransform& poseB) {
    if (a.primitive.kind == Primitive::Kind::Hull || b.primitive.kind == Primitive::Kind::Hull) {
        return HullsWithinGap(a, poseA, b, poseB);
    }
    return WithinGap(a.primitive, poseA, b.primitive, poseB, kTriggerGap);
}

}  // namespace

void WorldState::MeasureTriggerPair(const btCollisionObject& a, const btCollisionObject& b) {
    if (!a.isActive() && !b.isActive()) {
        return;  // nothing moves between two resting objects: TrackContacts keeps their overlap
    }
    ForEachColliderOf(a, [&](ColliderRecord& first, const btTransform& firstPose) {
        ForEachColliderOf(b, [&](ColliderRecord& second, const btTransform& secondPose) {
            if (&first != &second && (first.trigger || second.trigger) && first.shape &&
                second.shape && Touch(first, firstPose, second, secondPose)) {
                touchingTriggers.emplace_back(&first, &second);
            }
        });
    });
}

}  // namespace engine::physics_detail
