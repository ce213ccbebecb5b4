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
#include <utility>
#include <vector>

#include "engine/physics/Collision.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/detail/ContactList.h"
#include "engine/physics/detail/Records.h"
#include "engine/physics/detail/RowSolvers.h"
#include "engine/physics/detail/Simulation.h"

namespace engine::physics_detail {

using LayerMatrix = std::array<std::uint32_t, LayerMask::kLayerCount>;

// Decides which pairs of objects the broadphase hands to the narrowphase: only layers the
// collision matrix lets collide (a bit test on the entries' filter words, first), not two
// static colliders, not two parts of one body or two jointed bodies.
class PairFilter final : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0,
                                 btBroadphaseProxy* proxy1) const override;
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

struct EnteredContact {
    std::uint32_t slot;
    const btPersistentManifold* manifold;  // null for a trigger overlap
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
    // Puts the object's layer and what it collides with into its broadphase entry and has the
    // broadphase pair it again. Bullet drops its contacts: the object (when it is a dynamic body)
    // and what touches it wake, since what held them may be gone.
    void RefreshFilter(btCollisionObject& object, int layer);
    int FilterGroupOf(int layer) const;
    int FilterMaskOf(int layer) const;
    // The filter traits of the body's object and of its triggers' objects, after its kind, its
    // shape or its joints changed.
    void UpdateFilterTraits(BodyRecord& record);

    // --- stepping (WorldStep.cpp) ---
    void Step(float seconds);
    void SetSolverIterations(int iterations);
    void SetSplitImpulse(bool splitImpulse);
    void SyncTransforms();
    // Brings one body in line with its transform and move targets (teleport or kinematic move).
    void SyncBody(BodyRecord& record);
    // A kinematic body with no collider, trigger, joint or move target stays out of the
    // simulation, and nothing reads where it is: SyncTransforms leaves it alone (a tool carried
    // by each member of a crowd would otherwise cost as much as a body that matters). Whatever
    // reads its pose, or lets it join the world, brings it up to date first (CatchUp).
    bool Dormant(const BodyRecord& record) const;
    // What SyncTransforms does for one body: its place in the hierarchy, its layer, its pose.
    void CatchUp(BodyRecord& record);
    void BuildPendingJoints();
    bool BuildJoint(JointRecord& record);
    void DropJointsOf(const BodyRecord& body);
    // Takes the joint's constraint out of the world; its bodies may collide again.
    void ReleaseJoint(JointRecord& record);
    btTransform MassFrameOf(const BodyRecord& record) const;
    // A dynamic body that did not move in the step (no speed; its pose is where its transform
    // puts it, but for the last bits Bullet's step leaves on its basis) needs nothing written
    // back: writing would only mark everything below it as moved. Crowd members carried by a
    // moving parent and kept still are such bodies every step.
    bool StayedWhereCodePutIt(const BodyRecord& record) const;
    void PlaceObjects(BodyRecord& record);
    void EnsureAabbs();

    // --- sleeping (WorldSleep.cpp) ---
    // Bodies that are still moving keep their islands awake; the rest count towards sleep.
    void UpdateRest(float seconds);
    // Bullet's sleep thresholds, set so that UpdateRest alone decides who is restless.
    void ApplySleepThresholds(btRigidBody& body) const;
    // The dynamic bodies touching the collider wake: it moved, changed or is leaving, so what
    // held them (or what they overlapped) may be gone. Bullet would leave them asleep, in the air.
    void WakePartnersOf(const ColliderRecord& record);

    // --- triggers (WorldTriggers.cpp) ---
    // Called by the dispatcher for each broadphase pair with a trigger, during the step.
    void MeasureTriggerPair(const btCollisionObject& a, const btCollisionObject& b);

    // --- contacts (WorldContacts.cpp) ---
    // Contacts of a step come from Bullet's manifolds and the trigger overlaps measured; a pair
    // of resting objects (static or asleep) is left alone by both and simply carries on, unless
    // either's broadphase entry was made again in the step.
    void TrackContacts();
    bool Resting(const ColliderRecord& record) const;
    void RemoveDestroyed();
    void WriteBack();
    // Ends every contact of a collider that is leaving the world and tells its partners.
    void CloseContactsOf(ColliderRecord& record);
    void Dispatch();

    // --- queries (WorldQueries.cpp) ---
    std::optional<RaycastHit> Raycast(Vector3 origin, Vector3 direction, float maxDistance,
                                      LayerMask mask, bool hitTriggers);
    // Walks the broadphase along the ray (unit direction), nearest boxes first, and calls
    // `onHit(record, hit)` for each collider the query takes that the ray meets within the
    // reach; `onHit` may shorten the reach.
    template <class OnHit>
    void CastRay(const btVector3& origin, const btVector3& direction, btScalar& reach,
                 LayerMask mask, bool hitTriggers, OnHit&& onHit);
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

    float sleepEnergy;
    float sleepDelay;

    btDefaultCollisionConfiguration configuration;
    Dispatcher dispatcher{configuration, *this};
    Broadphase broadphase;
    Solver solver;
    DynamicsWorld world{dispatcher, broadphase, solver, configuration};
    PairFilter filter;

    std::vector<std::unique_ptr<ColliderRecord>> colliders;
    std::vector<std::unique_ptr<BodyRecord>> bodies;
    std::vector<std::unique_ptr<JointRecord>> joints;
    std::uint32_t nextId = 1;

    ContactList contacts;
    // Trigger overlaps measured during this step's collision detection.
    std::vector<std::pair<ColliderRecord*, ColliderRecord*>> touchingTriggers;
    // TrackContacts' lists, kept between steps so that a step of steady contacts allocates
    // nothing.
    std::vector<EnteredContact> enteredScratch;
    std::vector<std::uint32_t> stayingScratch;
    // Boxes of the broadphase a ray still has to look into, with where it enters them; kept
    // between queries, so a ray allocates nothing.
    std::vector<std::pair<const btDbvtNode*, btScalar>> rayStack;
    std::uint64_t stepCount = 0;
    std::uint64_t syncCount = 0;  // SyncTransforms calls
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
