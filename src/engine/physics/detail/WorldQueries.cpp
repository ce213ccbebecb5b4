// Ray casts, sphere casts, overlaps and the character controller's sweeps.
#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/Primitives.h"
#include "engine/physics/detail/WorldState.h"
#include "engine/scene/GameObject.h"

namespace engine::physics_detail {
namespace {

// "Infinitely long" rays stop here: far beyond any level, near enough for float precision.
constexpr float kFarthest = 1.0e4f;
// RayHitsHull compares the gap between a ray's start and the hull's closest point with this, so a
// start that lies on the surface, within the margin, counts as inside too.
constexpr float kInside = 1e-5f;

// Clamps a caller's distance to 0..kFarthest: -3 becomes 0, which the casts below answer with no
// hit, and infinity becomes 10000, so that the end point of a sweep stays a finite number.
float Reach(float maxDistance) {
    return std::min(std::max(maxDistance, 0.0f), kFarthest);
}

// A ray's hit on one collider, before it becomes a RaycastHit.
struct RayHit {
    // Null means that nothing was hit; Raycast tests this rather than the distance.
    ColliderRecord* record = nullptr;
    btScalar distance = 0.0f;
    btVector3 normal{0.0f, 0.0f, 0.0f};
};

// Hulls have no closed form: Bullet casts the ray against the one shape.
bool RayHitsHull(const ColliderRecord& record, const btCollisionObject& object,
                 const btTransform& pose, const btVector3& origin, const btVector3& direction,
                 btScalar reach, RayHitOnShape& hit) {
    // The start is in world space, as is the closest point it is compared with. The test comes
    // before the cast because it decides the result whatever the ray would hit further on.
    const Vector3 start = ToVector(origin);
    if (glm::length(record.collider->ClosestPoint(start) - start) < kInside) {
        return false;  // a ray that starts inside a collider does not see it
    }
    const btVector3 end = origin + direction * reach;
    // Bullet reports how far along the segment the hit lies as a fraction from 0 to 1. Since
    // direction has length 1, the fraction times reach is the distance: a reach of 20 and a
    // fraction of 0.25 give 5.
    btCollisionWorld::ClosestRayResultCallback result(origin, end);
    btTransform from = btTransform::getIdentity();
    btTransform to = btTransform::getIdentity();
    from.setOrigin(origin);
    to.setOrigin(end);
    // The shape and pose passed are those of this one collider, not those of the whole object, so
    // the parts of a compound body are tested one at a time and the hit belongs to a known record.
    // Bullet's signature wants a non-const object, hence the cast.
    btCollisionWorld::rayTestSingle(from, to, const_cast<btCollisionObject*>(&object),
                                    record.shape.get(), pose, result);
    if (!result.hasHit()) {
        return false;
    }
    hit.distance = result.m_closestHitFraction * reach;
    hit.normal = result.m_hitNormalWorld.normalized();
    return true;
}

// The nearest hit of a swept convex shape, with the query's tests and a filter of its own.
class SweepCollector final : public btCollisionWorld::ConvexResultCallback {
public:
    using Filter = std::function<bool(const ColliderRecord&, Vector3 normal)>;

    // The state is held by reference and the filters passed in below capture locals of their
    // caller by reference, so a collector must not outlive the query that made it.
    SweepCollector(const WorldState& state, Filter filter)
        : state_(state), filter_(std::move(filter)) {}

    // This replaces Bullet's own group and mask test. Layers, triggers and the rest are judged by
    // the filter in addSingleResult, where the exact collider is known, since one object may hold
    // several.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return object != nullptr && object->getUserIndex() != 0;
    }

    // The return value is the limit for the rest of the sweep. A refused hit returns the old
    // limit, so that what lies behind it can still be found; an accepted one shortens it. With the
    // limit at 1, a refused hit at 0.2 leaves 1, and an accepted one at 0.6 makes Bullet drop what
    // lies beyond 0.6.
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result,
                             bool normalInWorldSpace) override {
        // For a compound, Bullet puts the index of the child shape in m_triangleIndex. Without
        // shape info the object has a single shape to name, and -1 is passed on.
        const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        ColliderRecord* record = state_.ColliderAt(result.m_hitCollisionObject, child);
        btVector3 normal = result.m_hitNormalLocal;
        if (!normalInWorldSpace) {
            // A normal is a direction, so it takes the object's rotation but not its position.
            normal = result.m_hitCollisionObject->getWorldTransform().getBasis() * normal;
        }
        const Vector3 worldNormal = ToVector(normal.normalized());
        if (record == nullptr || !filter_(*record, worldNormal)) {
            return m_closestHitFraction;
        }
        m_closestHitFraction = result.m_hitFraction;
        hit = record;
        fraction = result.m_hitFraction;
        // In spite of the field's name, Bullet gives this point in world space for convex sweeps,
        // so it is not transformed as the normal is.
        point = ToVector(result.m_hitPointLocal);
        hitNormal = worldNormal;
        return result.m_hitFraction;
    }

    ColliderRecord* hit = nullptr;
    // The part of the sweep covered before the hit, from 0 to 1; it has a meaning once hit is set,
    // and callers multiply it by the sweep's length.
    btScalar fraction = 1.0f;
    Vector3 point{0.0f};
    Vector3 hitNormal{0.0f};

private:
    const WorldState& state_;
    Filter filter_;
};

// Every collider touching a query shape, once each, in the order Bullet reports them.
class OverlapCollector final : public btCollisionWorld::ContactResultCallback {
public:
    // Results go one of two ways. With grow set they are appended to that vector and the span is
    // not used; with grow null they fill the span from its start until it is full. The probe is
    // kept to tell which side of a contact is the query's own.
    OverlapCollector(const WorldState& state, const btCollisionObject& probe, LayerMask mask,
                     bool hitTriggers, std::span<Collider*> results, std::vector<Collider*>* grow)
        : state_(state),
          probe_(probe),
          mask_(mask),
          hitTriggers_(hitTriggers),
          results_(results),
          grow_(grow) {}

    // Once the span is full, further objects are turned away here, before Bullet works out
    // contacts for them. A growing vector has no such limit.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return object != nullptr && object->getUserIndex() != 0 &&
               (grow_ != nullptr || count_ < results_.size());
    }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* first, int,
                             int firstIndex, const btCollisionObjectWrapper* second, int,
                             int secondIndex) override {
        // Bullet also reports points where the shapes are merely close, with a positive distance.
        // Zero or less means that they touch or overlap, which is what counts here.
        if (point.getDistance() > 0.0f) {
            return 0.0f;
        }
        // Bullet may hand over the two objects in either order. The child index has to come from
        // the same side as the other object, or a compound would yield the wrong collider.
        const bool probeFirst = first->getCollisionObject() == &probe_;
        const btCollisionObjectWrapper* other = probeFirst ? second : first;
        ColliderRecord* record =
            state_.ColliderAt(other->getCollisionObject(), probeFirst ? secondIndex : firstIndex);
        if (record == nullptr || !state_.Accepts(*record, mask_, hitTriggers_)) {
            return 0.0f;
        }
        Collider* collider = record->collider;
        // Two boxes can meet in several contact points, and this method runs for each of them, so
        // a collider is looked up among the results before it is added.
        if (grow_ != nullptr) {
            if (std::find(grow_->begin(), grow_->end(), collider) == grow_->end()) {
                grow_->push_back(collider);
            }
        } else if (count_ < results_.size() &&
                   std::find(results_.begin(),
                             results_.begin() + static_cast<std::ptrdiff_t>(count_),
                             collider) == results_.begin() + static_cast<std::ptrdiff_t>(count_)) {
            results_[count_++] = collider;
        }
        return 0.0f;
    }

    // With a growing vector this is its whole size, so anything the caller left in it before the
    // query is counted as well.
    int Count() const { return static_cast<int>(grow_ != nullptr ? grow_->size() : count_); }

private:
    const WorldState& state_;
    const btCollisionObject& probe_;
    LayerMask mask_;
    bool hitTriggers_;
    std::span<Collider*> results_;
    std::vector<Collider*>* grow_;
    std::size_t count_ = 0;
};

// Sweeps with this pose do not turn the shape: a sphere has no orientation, and Bullet's capsule
// has its long axis along Y, which is how the controller stands.
btTransform Upright(Vector3 position) {
    return ToBullet(position, kIdentityRotation);
}

}  // namespace

// The layer is read from the game object, not from the record's copy, so a query follows a change
// of layer even before the record does. A collider that is being destroyed is refused although its
// object may still be in the tree.
bool WorldState::Accepts(const ColliderRecord& record, LayerMask mask, bool hitTriggers) const {
    const Collider& collider = *record.collider;
    return !collider.IsDestroying() && (hitTriggers || !record.trigger) &&
           mask.Contains(collider.gameObject().layer());
}

RaycastHit WorldState::HitOf(const ColliderRecord& record, Vector3 point, Vector3 normal,
                             float distance) const {
    RaycastHit hit;
    hit.point = point;
    hit.normal = normal;
    hit.distance = distance;
    hit.collider = Ref<Collider>(record.collider);
    // A collider without a body, such as a standalone one or a controller, leaves the hit's
    // rigidbody unset.
    if (record.body != nullptr) {
        hit.rigidbody = Ref<Rigidbody>(record.body->rigidbody);
    }
    return hit;
}

// Walks the broadphase's trees and calls onHit for each collider the ray hits, in no promised
// order of distance. The direction must have length 1, so that box entries, hit distances and
// reach share one unit. Reach is taken by reference because onHit may lower it during the walk:
// Raycast does so to cut off what lies further away, while RaycastAll leaves it alone to get every
// hit.
template <class OnHit>
void WorldState::CastRay(const btVector3& origin, const btVector3& direction, btScalar& reach,
                         LayerMask mask, bool hitTriggers, OnHit&& onHit) {
    // The colliders of one object of the tree that the query takes, each tested exactly.
    const auto visit = [&](const btCollisionObject& object) {
        // The tree knows whole objects, and a body's box may cover many colliders, so mask,
        // trigger setting and shape are checked per collider.
        ForEachColliderOf(object, [&](ColliderRecord& record, const btTransform& pose) {
            RayHitOnShape hit;
            // The cheap tests come first. Hulls then go to Bullet, while the other kinds are
            // solved directly from their primitive.
            if (record.shape != nullptr && Accepts(record, mask, hitTriggers) &&
                (record.primitive.kind == Primitive::Kind::Hull
                     ? RayHitsHull(record, object, pose, origin, direction, reach, hit)
                     : RayHitsPrimitive(record.primitive, pose, origin, direction, reach, hit))) {
                onHit(record, hit);
            }
        });
    };
    btVector3 inverse;
    for (int i = 0; i < 3; ++i) {
        // An axis the ray does not move along gets a huge finite factor in place of infinity,
        // because 0 times infinity is not a number and would spoil the comparisons. If the origin
        // lies between the two faces, the axis then sets no limit; if it lies outside, the entry
        // lands far beyond reach and the box is missed.
        inverse[i] = std::abs(direction[i]) > 1e-12f ? 1.0f / direction[i] : BT_LARGE_FLOAT;
    }
    // Where the ray enters a box of the tree, if it does so within the reach (the slabs of the
    // three axes at once, without branches).
    const auto enters = [&](const btDbvtVolume& box, btScalar& distance) {
        // Distances along the ray to the two faces of each axis. For a ray from 0 towards -x and a
        // box from -5 to -2, they come out as 5 and 2; the minimum and maximum below put them in
        // order, as entry 2 and exit 5.
        btVector3 near = (box.Mins() - origin) * inverse;
        btVector3 far = (box.Maxs() - origin) * inverse;
        // The copy is needed because near is overwritten before far is compared with it.
        const btVector3 first = near;
        near.setMin(far);
        far.setMax(first);
        // The ray is inside the box once it has passed the entry face of all three axes, hence the
        // largest entry; it leaves at the smallest exit. The 0 makes an origin inside the box
        // enter at once, and reach among the exits rejects boxes that begin beyond it.
        const btScalar enter = std::max({near.x(), near.y(), near.z(), btScalar(0)});
        const btScalar leave = std::min({far.x(), far.y(), far.z(), reach});
        distance = enter;
        return enter <= leave;
    };
    // Bullet keeps one tree for objects that move and one for those at rest. Reach carries over
    // between them, so a near hit in the first also trims the walk through the second.
    for (const btDbvt& tree : broadphase.m_sets) {
        btScalar distance = 0.0f;
        if (tree.m_root == nullptr || !enters(tree.m_root->volume, distance)) {
            continue;
        }
        // The stack belongs to the world and keeps its memory from one cast to the next. It is in
        // use until the walk ends, so onHit must not start another ray cast on the same world.
        rayStack.clear();
        rayStack.emplace_back(tree.m_root, distance);
        while (!rayStack.empty()) {
            // Node and entry are copied out, because pop_back destroys the element they come from.
            const auto [node, entry] = rayStack.back();
            rayStack.pop_back();
            if (entry > reach) {
                continue;  // a nearer hit was found since it was put on the stack
            }
            if (node->isleaf()) {
                const auto* proxy = static_cast<const btBroadphaseProxy*>(node->data);
                visit(*static_cast<const btCollisionObject*>(proxy->m_clientObject));
                continue;
            }
            // The nearer child goes on top, so that it is walked first.
            btScalar first = 0.0f;
            btScalar second = 0.0f;
            const bool hitsFirst = enters(node->childs[0]->volume, first);
            const bool hitsSecond = enters(node->childs[1]->volume, second);
            // enters writes a distance even when it reports a miss, so this comparison means
            // something only in the branch where both children are hit.
            const bool firstIsNearer = first <= second;
            if (hitsFirst && hitsSecond) {
                rayStack.emplace_back(node->childs[firstIsNearer ? 1 : 0],
                                      firstIsNearer ? second : first);
                rayStack.emplace_back(node->childs[firstIsNearer ? 0 : 1],
                                      firstIsNearer ? first : second);
            } else if (hitsFirst) {
                rayStack.emplace_back(node->childs[0], first);
            } else if (hitsSecond) {
                rayStack.emplace_back(node->childs[1], second);
            }
        }
    }
}

std::vector<RaycastHit> WorldState::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                               LayerMask mask, bool hitTriggers) {
    std::vector<RaycastHit> hits;
    btScalar reach = Reach(maxDistance);
    // A direction of no length cannot be normalized without dividing by zero, so such a ray hits
    // nothing.
    if (glm::length(direction) < 1e-9f || reach <= 0.0f) {
        return hits;
    }
    // This goes before the walk because the tree's boxes decide which colliders are tested at all.
    EnsureAabbs();
    const Vector3 unit = glm::normalize(direction);
    const btVector3 from = ToBullet(origin);
    const btVector3 along = ToBullet(unit);
    std::vector<RayHit> found;
    CastRay(from, along, reach, mask, hitTriggers,
            [&](ColliderRecord& record, const RayHitOnShape& hit) {
                found.push_back({&record, hit.distance, hit.normal});
            });
    // The walk gives hits in the order of the tree. Equal distances are settled by id, which grows
    // as colliders are added, so two walls in the same place with ids 4 and 9 come out as 4, then
    // 9 whatever the tree looks like.
    std::sort(found.begin(), found.end(), [](const RayHit& a, const RayHit& b) {
        return a.distance != b.distance ? a.distance < b.distance : a.record->id < b.record->id;
    });
    hits.reserve(found.size());
    for (const RayHit& hit : found) {
        hits.push_back(
            HitOf(*hit.record, origin + unit * hit.distance, ToVector(hit.normal), hit.distance));
    }
    return hits;
}

std::optional<RaycastHit> WorldState::Raycast(Vector3 origin, Vector3 direction, float maxDistance,
                                              LayerMask mask, bool hitTriggers) {
    btScalar reach = Reach(maxDistance);
    if (glm::length(direction) < 1e-9f || reach <= 0.0f) {
        return std::nullopt;
    }
    EnsureAabbs();
    const Vector3 unit = glm::normalize(direction);
    const btVector3 from = ToBullet(origin);
    const btVector3 along = ToBullet(unit);
    RayHit nearest;
    // The last hit replaces the one before without a comparison. This relies on the shape tests
    // being given the lowered reach and reporting nothing beyond it.
    CastRay(from, along, reach, mask, hitTriggers,
            [&](ColliderRecord& record, const RayHitOnShape& hit) {
                nearest = {&record, hit.distance, hit.normal};
                reach = hit.distance;  // only nearer colliders matter from here on
            });
    if (nearest.record == nullptr) {
        return std::nullopt;
    }
    return HitOf(*nearest.record, origin + unit * nearest.distance, ToVector(nearest.normal),
                 nearest.distance);
}

std::optional<RaycastHit> WorldState::SphereCast(Vector3 origin, float radius, Vector3 direction,
                                                 float maxDistance, LayerMask mask,
                                                 bool hitTriggers) {
    const float length = Reach(maxDistance);
    // Written as a negation so that a radius that is not a number is refused along with zero and
    // negative ones.
    if (glm::length(direction) < 1e-9f || length <= 0.0f || !(radius > 0.0f)) {
        return std::nullopt;
    }
    EnsureAabbs();
    const Vector3 unit = glm::normalize(direction);
    btSphereShape sphere(radius);
    // The overlap test measures from the sphere's centre: with a radius of 0.5, a collider whose
    // closest point is 0.3 away is refused. The refusal does not shorten the sweep, so a wall
    // behind it is still found.
    SweepCollector collector(*this, [&](const ColliderRecord& record, Vector3) {
        // Colliders the sphere already overlaps where it starts are not in its way.
        return Accepts(record, mask, hitTriggers) &&
               glm::length(record.collider->ClosestPoint(origin) - origin) > radius;
    });
    world.convexSweepTest(&sphere, Upright(origin), Upright(origin + unit * length), collector);
    if (collector.hit == nullptr) {
        return std::nullopt;
    }
    // The distance is how far the centre travels before contact, not how far the contact point is
    // from the origin: a fraction of 0.4 over a length of 10 gives 4.
    return HitOf(*collector.hit, collector.point, collector.hitNormal, collector.fraction * length);
}

int WorldState::Overlap(btCollisionShape& shape, const btTransform& pose,
                        std::span<Collider*> results, std::vector<Collider*>* grow, LayerMask mask,
                        bool hitTriggers) {
    EnsureAabbs();
    // The probe lives for this call and is not added to the world; contactTest compares it with
    // the world's objects directly. The shape stays the caller's.
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(pose);
    OverlapCollector collector(*this, probe, mask, hitTriggers, results, grow);
    world.contactTest(&probe, collector);
    return collector.Count();
}

// Works out where a controller ends up after a move, as a step up, a slide across and a step back
// down. It returns the new position of the transform and fills in grounded and flags, but moves
// nothing itself.
Vector3 WorldState::SweepController(ColliderRecord& record, Vector3 displacement, float slopeLimit,
                                    float stepOffset, float skinWidth, bool& grounded, int& flags) {
    EnsureAabbs();
    const ColliderGeometry& geometry = record.geometry;
    const float radius = std::max(geometry.radius, 1e-3f);
    // Bullet's capsule height leaves out the two round caps: a height of 2 with a radius of 0.5
    // gives a straight part of 1. If the height is less than the diameter, the straight part is 0
    // and the capsule becomes a sphere.
    btCapsuleShape capsule(radius, std::max(0.0f, geometry.height - 2.0f * radius));
    const int layer = record.collider->gameObject().layer();
    // The height of the normal of the steepest slope that can be walked. For 45 degrees it is
    // about 0.707, and ground whose unit normal has at least that y counts as walkable.
    const float walkable = std::cos(slopeLimit * 3.14159265f / 180.0f);
    // A surface blocks only when the motion goes against its normal. Moving along a floor gives a
    // product of 0, so the floor the capsule rests on does not stop it, and a capsule that touches
    // a wall can still move away from it.
    const auto blocks = [&](const ColliderRecord& other, Vector3 normal, Vector3 motion) {
        return &other != &record && !other.trigger && !other.collider->IsDestroying() &&
               ((collides[static_cast<std::size_t>(layer)] >> other.layer) & 1u) != 0 &&
               glm::dot(normal, motion) < 0.0f;
    };
    struct Hit {
        bool found = false;
        float distance = 0.0f;
        Vector3 normal{0.0f};
    };
    const auto sweep = [&](Vector3 from, Vector3 motion) {
        Hit result;
        const float length = glm::length(motion);
        // A move this short has no usable direction, so it counts as free.
        if (length < 1e-7f) {
            return result;
        }
        SweepCollector collector(*this, [&](const ColliderRecord& other, Vector3 normal) {
            return blocks(other, normal, motion);
        });
        world.convexSweepTest(&capsule, Upright(from), Upright(from + motion), collector);
        if (collector.hit != nullptr) {
            result.found = true;
            result.distance = collector.fraction * length;
            result.normal = collector.hitNormal;
        }
        return result;
    };

    // The start is the middle of the capsule, not the transform's position. The centre's offset is
    // added without rotation, since the capsule stands upright whatever the transform's rotation.
    const Vector3 start = record.collider->transform().position() + geometry.center;
    const Vector3 horizontal(displacement.x, 0.0f, displacement.z);
    struct Outcome {
        Vector3 position;
        bool grounded = false;
        bool landedSteep = false;
        int flags = 0;
    };
    // One whole try at the move. It begins at start and writes to nothing but its own outcome, so
    // it can be run again with another step height and the first result dropped.
    const auto attempt = [&](float stepUp) {
        Outcome out{start};
        Vector3& position = out.position;
        // Up: the step height (when walking) and any upward part of the move.
        const float rise = stepUp + std::max(displacement.y, 0.0f);
        float risen = rise;
        if (rise > 0.0f) {
            const Hit hit = sweep(position, kUp * rise);
            if (hit.found) {
                // Stops a skin width short of the ceiling: a rise of 0.3 that meets it after 0.2,
                // with a skin of 0.02, goes up 0.18. The 0 keeps a contact closer than the skin
                // from pushing the capsule down.
                risen = std::max(0.0f, hit.distance - skinWidth);
                out.flags |= static_cast<int>(CollisionFlags::Above);
            }
            position += kUp * risen;
        }
        // Across: slide along what is in the way, a few times at most.
        Vector3 remaining = horizontal;
        // Each turn moves up to an obstacle and bends the rest of the move along it. The limit of
        // four ends the back and forth in a narrow corner, where whatever is left of the move is
        // dropped.
        for (int turn = 0; turn < 4 && glm::length(remaining) > 1e-6f; ++turn) {
            const float length = glm::length(remaining);
            const Hit hit = sweep(position, remaining);
            if (!hit.found) {
                position += remaining;
                break;
            }
            const float travel = std::max(0.0f, hit.distance - skinWidth);
            position += remaining * (travel / length);
            // What is left after the part already travelled: of a move of 1 that hits after 0.5
            // with a skin of 0.05, 0.45 is used and 0.55 goes on to the next turn.
            remaining *= 1.0f - travel / length;
            Vector3 normal = hit.normal;
            if (normal.y < walkable) {
                // Too steep to walk up: it stops the move like a wall.
                normal = Vector3(normal.x, 0.0f, normal.z);
                // Without a horizontal part, the normal offers no direction to slide along, so the
                // move across ends here.
                if (glm::length(normal) < 1e-6f) {
                    break;
                }
                normal = glm::normalize(normal);
                out.flags |= static_cast<int>(CollisionFlags::Sides);
            }
            // Takes out the part that runs into the surface. On a walkable slope with normal
            // (-0.6, 0.8, 0), a rest of (1, 0, 0) becomes (0.64, 0.48, 0) and climbs; against a
            // wall with normal (-1, 0, 0) nothing remains.
            remaining -= normal * glm::dot(remaining, normal);
        }
        // Down: back by the step and by any downward part of the move, onto what is below.
        const float fall = std::min(stepUp, risen) + std::max(-displacement.y, 0.0f);
        // The sweep looks two skin widths further than the fall, because a standing capsule hovers
        // about a skin above the ground and would otherwise miss it.
        const Hit below = sweep(position, -kUp * (fall + 2.0f * skinWidth));
        if (below.found) {
            // The longer sweep must not lengthen the fall itself: with a fall of 0 and ground 0.02
            // below, the capsule stays where it is but still counts as grounded.
            position -= kUp * std::min(fall, std::max(0.0f, below.distance - skinWidth));
            out.grounded = below.normal.y >= walkable;
            out.landedSteep = !out.grounded;
            if (out.grounded) {
                out.flags |= static_cast<int>(CollisionFlags::Below);
            }
        } else {
            position -= kUp * fall;
        }
        return out;
    };
    // The step is tried only with a move across; standing, jumping straight up or falling does not
    // lift the capsule first.
    Outcome outcome = attempt(glm::length(horizontal) > 0.0f ? stepOffset : 0.0f);
    if (outcome.landedSteep && glm::length(horizontal) > 0.0f) {
        outcome = attempt(0.0f);  // a step up that ends on a steep slope is no step
    }
    grounded = outcome.grounded;
    flags = outcome.flags;
    const Vector3 position = outcome.position;
    // Adding the difference, rather than returning the capsule's middle, leaves the centre's
    // offset out of the transform's position.
    return record.collider->transform().position() + (position - start);
}

}  // namespace engine::physics_detail
