// Ray casts, sphere casts, overlaps and the character controller's sweeps.
#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/WorldState.h"
#include "engine/scene/GameObject.h"

namespace engine::physics_detail {
namespace {

// "Infinitely long" rays stop here: far beyond any level, near enough for float precision.
constexpr float kFarthest = 1.0e4f;
constexpr float kInside = 1e-5f;

float Reach(float maxDistance) {
    return std::min(std::max(maxDistance, 0.0f), kFarthest);
}

// Gathers the ray's hits on colliders that pass the query's tests, either only the nearest or
// all of them.
class RayCollector final : public btCollisionWorld::RayResultCallback {
public:
    RayCollector(const WorldState& state, Vector3 origin, LayerMask mask, bool hitTriggers,
                 bool all)
        : state_(state), origin_(origin), mask_(mask), hitTriggers_(hitTriggers), all_(all) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return object != nullptr && object->getUserIndex() != 0;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result,
                             bool normalInWorldSpace) override {
        const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        ColliderRecord* record = state_.ColliderAt(result.m_collisionObject, child);
        if (record == nullptr || !state_.Accepts(*record, mask_, hitTriggers_)) {
            return m_closestHitFraction;
        }
        // A ray that starts inside a collider does not see that collider.
        if (glm::length(record->collider->ClosestPoint(origin_) - origin_) < kInside) {
            return m_closestHitFraction;
        }
        btVector3 normal = result.m_hitNormalLocal;
        if (!normalInWorldSpace) {
            normal = result.m_collisionObject->getWorldTransform().getBasis() * normal;
        }
        Hit hit{record, result.m_hitFraction, ToVector(normal.normalized())};
        if (all_) {
            hits_.push_back(hit);
            return m_closestHitFraction;
        }
        if (hits_.empty()) {
            hits_.push_back(hit);
        } else {
            hits_.front() = hit;
        }
        m_closestHitFraction = result.m_hitFraction;
        m_collisionObject = result.m_collisionObject;
        return result.m_hitFraction;
    }

    struct Hit {
        ColliderRecord* record;
        btScalar fraction;
        Vector3 normal;
    };
    std::vector<Hit> hits_;

private:
    const WorldState& state_;
    Vector3 origin_;
    LayerMask mask_;
    bool hitTriggers_;
    bool all_;
};

// The nearest hit of a swept convex shape, with the query's tests and a filter of its own.
class SweepCollector final : public btCollisionWorld::ConvexResultCallback {
public:
    using Filter = std::function<bool(const ColliderRecord&, Vector3 normal)>;

    SweepCollector(const WorldState& state, Filter filter)
        : state_(state), filter_(std::move(filter)) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return object != nullptr && object->getUserIndex() != 0;
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result,
                             bool normalInWorldSpace) override {
        const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        ColliderRecord* record = state_.ColliderAt(result.m_hitCollisionObject, child);
        btVector3 normal = result.m_hitNormalLocal;
        if (!normalInWorldSpace) {
            normal = result.m_hitCollisionObject->getWorldTransform().getBasis() * normal;
        }
        const Vector3 worldNormal = ToVector(normal.normalized());
        if (record == nullptr || !filter_(*record, worldNormal)) {
            return m_closestHitFraction;
        }
        m_closestHitFraction = result.m_hitFraction;
        hit = record;
        fraction = result.m_hitFraction;
        point = ToVector(result.m_hitPointLocal);
        hitNormal = worldNormal;
        return result.m_hitFraction;
    }

    ColliderRecord* hit = nullptr;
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
    OverlapCollector(const WorldState& state, const btCollisionObject& probe, LayerMask mask,
                     bool hitTriggers, std::span<Collider*> results, std::vector<Collider*>* grow)
        : state_(state),
          probe_(probe),
          mask_(mask),
          hitTriggers_(hitTriggers),
          results_(results),
          grow_(grow) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return object != nullptr && object->getUserIndex() != 0 &&
               (grow_ != nullptr || count_ < results_.size());
    }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* first, int,
                             int firstIndex, const btCollisionObjectWrapper* second, int,
                             int secondIndex) override {
        if (point.getDistance() > 0.0f) {
            return 0.0f;
        }
        const bool probeFirst = first->getCollisionObject() == &probe_;
        const btCollisionObjectWrapper* other = probeFirst ? second : first;
        ColliderRecord* record =
            state_.ColliderAt(other->getCollisionObject(), probeFirst ? secondIndex : firstIndex);
        if (record == nullptr || !state_.Accepts(*record, mask_, hitTriggers_)) {
            return 0.0f;
        }
        Collider* collider = record->collider;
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

btTransform Upright(Vector3 position) {
    return ToBullet(position, kIdentityRotation);
}

}  // namespace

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
    if (record.body != nullptr) {
        hit.rigidbody = Ref<Rigidbody>(record.body->rigidbody);
    }
    return hit;
}

std::vector<RaycastHit> WorldState::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                               LayerMask mask, bool hitTriggers) {
    std::vector<RaycastHit> hits;
    const float length = Reach(maxDistance);
    if (glm::length(direction) < 1e-9f || length <= 0.0f) {
        return hits;
    }
    EnsureAabbs();
    const Vector3 unit = glm::normalize(direction);
    const Vector3 to = origin + unit * length;
    RayCollector collector(*this, origin, mask, hitTriggers, true);
    world.rayTest(ToBullet(origin), ToBullet(to), collector);
    auto found = collector.hits_;
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        return a.fraction != b.fraction ? a.fraction < b.fraction : a.record->id < b.record->id;
    });
    for (const auto& hit : found) {
        const float distance = hit.fraction * length;
        hits.push_back(HitOf(*hit.record, origin + unit * distance, hit.normal, distance));
    }
    return hits;
}

std::optional<RaycastHit> WorldState::Raycast(Vector3 origin, Vector3 direction, float maxDistance,
                                              LayerMask mask, bool hitTriggers) {
    const float length = Reach(maxDistance);
    if (glm::length(direction) < 1e-9f || length <= 0.0f) {
        return std::nullopt;
    }
    EnsureAabbs();
    const Vector3 unit = glm::normalize(direction);
    const Vector3 to = origin + unit * length;
    RayCollector collector(*this, origin, mask, hitTriggers, false);
    world.rayTest(ToBullet(origin), ToBullet(to), collector);
    if (collector.hits_.empty()) {
        return std::nullopt;
    }
    const auto& hit = collector.hits_.front();
    const float distance = hit.fraction * length;
    return HitOf(*hit.record, origin + unit * distance, hit.normal, distance);
}

std::optional<RaycastHit> WorldState::SphereCast(Vector3 origin, float radius, Vector3 direction,
                                                 float maxDistance, LayerMask mask,
                                                 bool hitTriggers) {
    const float length = Reach(maxDistance);
    if (glm::length(direction) < 1e-9f || length <= 0.0f || !(radius > 0.0f)) {
        return std::nullopt;
    }
    EnsureAabbs();
    const Vector3 unit = glm::normalize(direction);
    btSphereShape sphere(radius);
    SweepCollector collector(*this, [&](const ColliderRecord& record, Vector3) {
        // Colliders the sphere already overlaps where it starts are not in its way.
        return Accepts(record, mask, hitTriggers) &&
               glm::length(record.collider->ClosestPoint(origin) - origin) > radius;
    });
    world.convexSweepTest(&sphere, Upright(origin), Upright(origin + unit * length), collector);
    if (collector.hit == nullptr) {
        return std::nullopt;
    }
    return HitOf(*collector.hit, collector.point, collector.hitNormal, collector.fraction * length);
}

int WorldState::Overlap(btCollisionShape& shape, const btTransform& pose,
                        std::span<Collider*> results, std::vector<Collider*>* grow, LayerMask mask,
                        bool hitTriggers) {
    EnsureAabbs();
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(pose);
    OverlapCollector collector(*this, probe, mask, hitTriggers, results, grow);
    world.contactTest(&probe, collector);
    return collector.Count();
}

Vector3 WorldState::SweepController(ColliderRecord& record, Vector3 displacement, float slopeLimit,
                                    float stepOffset, float skinWidth, bool& grounded, int& flags) {
    EnsureAabbs();
    const ColliderGeometry& geometry = record.geometry;
    const float radius = std::max(geometry.radius, 1e-3f);
    btCapsuleShape capsule(radius, std::max(0.0f, geometry.height - 2.0f * radius));
    const int layer = record.collider->gameObject().layer();
    const float walkable = std::cos(slopeLimit * 3.14159265f / 180.0f);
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

    const Vector3 start = record.collider->transform().position() + geometry.center;
    const Vector3 horizontal(displacement.x, 0.0f, displacement.z);
    struct Outcome {
        Vector3 position;
        bool grounded = false;
        bool landedSteep = false;
        int flags = 0;
    };
    const auto attempt = [&](float stepUp) {
        Outcome out{start};
        Vector3& position = out.position;
        // Up: the step height (when walking) and any upward part of the move.
        const float rise = stepUp + std::max(displacement.y, 0.0f);
        float risen = rise;
        if (rise > 0.0f) {
            const Hit hit = sweep(position, kUp * rise);
            if (hit.found) {
                risen = std::max(0.0f, hit.distance - skinWidth);
                out.flags |= static_cast<int>(CollisionFlags::Above);
            }
            position += kUp * risen;
        }
        // Across: slide along what is in the way, a few times at most.
        Vector3 remaining = horizontal;
        for (int turn = 0; turn < 4 && glm::length(remaining) > 1e-6f; ++turn) {
            const float length = glm::length(remaining);
            const Hit hit = sweep(position, remaining);
            if (!hit.found) {
                position += remaining;
                break;
            }
            const float travel = std::max(0.0f, hit.distance - skinWidth);
            position += remaining * (travel / length);
            remaining *= 1.0f - travel / length;
            Vector3 normal = hit.normal;
            if (normal.y < walkable) {
                // Too steep to walk up: it stops the move like a wall.
                normal = Vector3(normal.x, 0.0f, normal.z);
                if (glm::length(normal) < 1e-6f) {
                    break;
                }
                normal = glm::normalize(normal);
                out.flags |= static_cast<int>(CollisionFlags::Sides);
            }
            remaining -= normal * glm::dot(remaining, normal);
        }
        // Down: back by the step and by any downward part of the move, onto what is below.
        const float fall = std::min(stepUp, risen) + std::max(-displacement.y, 0.0f);
        const Hit below = sweep(position, -kUp * (fall + 2.0f * skinWidth));
        if (below.found) {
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
    Outcome outcome = attempt(glm::length(horizontal) > 0.0f ? stepOffset : 0.0f);
    if (outcome.landedSteep && glm::length(horizontal) > 0.0f) {
        outcome = attempt(0.0f);  // a step up that ends on a steep slope is no step
    }
    grounded = outcome.grounded;
    flags = outcome.flags;
    const Vector3 position = outcome.position;
    return record.collider->transform().position() + (position - start);
}

}  // namespace engine::physics_detail
