// The Bullet side of the PhysicsWorld service: the simulation, the records of everything that has
// joined it, the contacts being tracked and the callbacks waiting to be raised. Owned by the
// PhysicsWorld; only the physics adapter's sources include this header.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/physics/Collision.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/detail/Records.h"

namespace engine::physics_detail {

using LayerMatrix = std::array<std::uint32_t, LayerMask::kLayerCount>;

// Decides which pairs of objects the broadphase hands to the narrowphase: not two static
// colliders, not two parts of one body, and only layers the collision matrix lets collide.
class PairFilter final : public btOverlapFilterCallback {
public:
    explicit PairFilter(const LayerMatrix& collides) : collides_(collides) {}
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0,
                                 btBroadphaseProxy* proxy1) const override;

private:
    const LayerMatrix& collides_;
};

struct ContactPair {
    ColliderRecord* a = nullptr;
    ColliderRecord* b = nullptr;
    bool trigger = false;
    std::uint64_t seenAtStep = 0;
    std::uint64_t enteredAtStep = 0;
    std::uint64_t serial = 0;  // tells this contact from an earlier one of the same pair
};

struct PairEntry {
    std::uint64_t key;
    std::uint64_t serial;
};

struct ContactEvent {
    enum class Kind { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter, CollisionExit };
    Kind kind = Kind::TriggerEnter;
    Ref<Collider> a;
    Ref<Collider> b;
    Ref<Rigidbody> bodyA;
    Ref<Rigidbody> bodyB;
    bool tellA = true;  // a departing collider is told nothing
    bool tellB = true;
    Vector3 relativeVelocity{0.0f};      // a's body minus b's
    std::vector<ContactPoint> contacts;  // as a sees them
};

struct WorldState {
    WorldState(const LayerMatrix& collides, Vector3 gravity);
    ~WorldState();
    WorldState(const WorldState&) = delete;
    WorldState& operator=(const WorldState&) = delete;

    // --- membership (WorldState.cpp) ---
    // Joining is recorded at once and carried out in one batch (PlacePending) before the next
    // step or query, so building a scene or setting up an object costs no rework.
    void AddCollider(Collider& collider);
    void PlacePending();
    void RemoveCollider(ColliderRecord& record);
    // Builds the collider's shape again and puts it where it now belongs.
    void RefreshCollider(ColliderRecord& record);
    // Builds the collider's shape and puts it into its body or into the world on its own.
    void Place(ColliderRecord& record, bool rebuildBody);
    // Takes it out of its body or the world; its contacts are left to the caller.
    void Unplace(ColliderRecord& record, bool rebuildBody);
    BodyRecord* FindBody(const Transform& transform) const;
    btTransform ShapePose(const ColliderRecord& record) const;
    void AddBody(Rigidbody& rigidbody);
    void RemoveBody(BodyRecord& record);
    // Mass, damping, gravity, kinematic flag and axis locks from the component.
    void ApplyBodySettings(BodyRecord& record);
    void AddJoint(Joint& joint);
    void RemoveJoint(JointRecord& record);
    // Takes the shapes of its solid colliders into the body, with its centre of mass and inertia.
    void RebuildBody(BodyRecord& record);
    // Tells the object's colliders below a body that the nearest body above them may have changed.
    void ReattachBelow(const Transform& top);
    void RefreshFilter(btCollisionObject& object);

    // --- stepping (WorldStep.cpp) ---
    void Step(float seconds);
    void SyncTransforms();
    // Brings one body in line with its transform and move targets (teleport or kinematic move).
    void SyncBody(BodyRecord& record);
    void BuildPendingJoints();
    bool BuildJoint(JointRecord& record);
    void DropJointsOf(const BodyRecord& body);
    // Takes the joint's constraint out of the world; its bodies may collide again.
    void ReleaseJoint(JointRecord& record);
    btTransform MassFrameOf(const BodyRecord& record) const;
    void PlaceObjects(BodyRecord& record);
    void EnsureAabbs();

    // --- contacts (WorldContacts.cpp) ---
    void TrackContacts();
    void RemoveDestroyed();
    void WriteBack();
    // Ends every contact of a collider that is leaving the world and tells its partners.
    void CloseContactsOf(ColliderRecord& record);
    void Dispatch();

    // --- queries (WorldQueries.cpp) ---
    std::optional<RaycastHit> Raycast(Vector3 origin, Vector3 direction, float maxDistance,
                                      LayerMask mask, bool hitTriggers);
    std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                       LayerMask mask, bool hitTriggers);
    std::optional<RaycastHit> SphereCast(Vector3 origin, float radius, Vector3 direction,
                                         float maxDistance, LayerMask mask, bool hitTriggers);
    int Overlap(btCollisionShape& shape, const btTransform& pose, std::span<Collider*> results,
                std::vector<Collider*>* grow, LayerMask mask, bool hitTriggers);
    Vector3 SweepController(ColliderRecord& record, Vector3 displacement, float slopeLimit,
                            float stepOffset, float skinWidth, bool& grounded, int& flags);

    ColliderRecord* ColliderAt(const btCollisionObject* object, int childIndex) const;
    bool Accepts(const ColliderRecord& record, LayerMask mask, bool hitTriggers) const;
    RaycastHit HitOf(const ColliderRecord& record, Vector3 point, Vector3 normal,
                     float distance) const;

    const LayerMatrix& collides;
    Vector3 gravity;
    float fixedStep = 0.02f;

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    PairFilter filter{collides};

    std::vector<std::unique_ptr<ColliderRecord>> colliders;
    std::vector<std::unique_ptr<BodyRecord>> bodies;
    std::vector<std::unique_ptr<JointRecord>> joints;
    std::uint32_t nextId = 1;

    std::unordered_map<std::uint64_t, ContactPair> pairs;
    std::vector<PairEntry> pairOrder;  // first contact first
    std::uint64_t nextPairSerial = 1;
    std::uint64_t stepCount = 0;
    std::vector<ContactEvent> queued;
    bool dispatching = false;
    bool closing = false;  // the world is being taken down: no callbacks

    std::vector<ColliderRecord*> pendingColliders;
    std::vector<BodyRecord*> pendingBodies;

    std::vector<BodyRecord*> writeOrder;  // parents before children
    bool writeOrderDirty = true;
    bool aabbsStale = false;
};

// A shape for the geometry, or null when it makes none (a hull of too few points).
std::unique_ptr<btCollisionShape> BuildShape(const ColliderGeometry& geometry);
// Nearest point of a convex hull (in its own frame) to `point`.
Vector3 ClosestPointOnHull(const ColliderGeometry& geometry, Vector3 point);
// Ancestors of a transform, nearest first.
std::vector<const Transform*> AncestorsOf(const Transform& transform);
bool AncestorsUnchanged(const Transform& transform, const std::vector<const Transform*>& chain);

}  // namespace engine::physics_detail
