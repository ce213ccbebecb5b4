// The physics service: one simulation for the running scene, stepped by the fixed step in the
// PhysicsStep stage of every fixed step, after FixedUpdate. The application (or a test) owns it
// and attaches it to the frame; colliders, bodies and joints join it while they are active and
// leave it when they are disabled, deactivated or destroyed. Bodies of objects that are being
// destroyed drop out of queries at once and out of the simulation at the next step.
//
// Each step: bodies moved by code are synced, the world advances, dynamic bodies write their
// poses back (parents before children), then trigger and contact callbacks are raised (exits
// first, then enters, then stays) in an order that only depends on the order things joined.
// Queries see the poses of the last step (or of SyncTransforms).
//
// Exits stay balanced with enters: when a collider leaves the world (disabled, deactivated,
// destroyed, its body removed), the colliders it touched get their exit callbacks right then,
// with the departing collider still alive; the departing side itself is told nothing.
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/base/Service.h"
#include "engine/math/Math.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/Event.h"

namespace engine {

class Collider;
class Joint;
class PhysicsSettings;
class Rigidbody;
class SceneManager;
class Time;

namespace physics_detail {
struct WorldState;
}

class PhysicsWorld : public Service<PhysicsWorld> {
public:
    static constexpr const char* kServiceName = "PhysicsWorld";
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    explicit PhysicsWorld(Time& time);
    // Everything still in the world leaves it silently.
    ~PhysicsWorld();

    // Steps at every fixed step of the frame. Attaching again moves the hook.
    void Attach(SceneManager& scenes);
    void Detach();
    // One step of `seconds` (what the PhysicsStep stage runs with the fixed step).
    void Step(float seconds);
    // Brings the world up to date with transforms moved by code since the last step.
    void SyncTransforms();

    Vector3 gravity() const { return gravity_; }
    void SetGravity(Vector3 gravity);
    bool queriesHitTriggers() const { return queriesHitTriggers_; }
    void SetQueriesHitTriggers(bool hitTriggers) { queriesHitTriggers_ = hitTriggers; }

    // Passes the solver makes over the contacts and joints in each step (at least one): more
    // holds joints and stacks stiffer and costs more.
    int solverIterations() const;
    void SetSolverIterations(int iterations);
    // Bodies that overlap are pushed apart without being given speed, so a pile does not pop.
    bool splitImpulse() const;
    void SetSplitImpulse(bool splitImpulse);
    // Sleeping: a body rests while its kinetic energy per kilogram (in m²/s², from its velocities
    // averaged over a tenth of a second) stays at or below sleepEnergy; bodies that touch or are
    // jointed fall asleep together once all of them have rested for sleepDelay seconds. A
    // sleeping body costs next to nothing until something touches it, code moves it, or a static
    // collider it touches moves or goes. Negative values are refused.
    float sleepEnergy() const;
    void SetSleepEnergy(float energy);
    float sleepDelay() const;
    void SetSleepDelay(float seconds);

    // The collision matrix: which pairs of layers collide (all of them, at first). Changes reach
    // pairs already touching at the next step.
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;
    // Everything the asset sets; unknown layer names are logged and skipped.
    void ApplySettings(const PhysicsSettings& settings);

    // The first collider the ray meets within `maxDistance`; `direction` need not be unit
    // length. A ray starting inside a collider does not report that collider.
    std::optional<RaycastHit> Raycast(Vector3 origin, Vector3 direction,
                                      float maxDistance = kInfinity,
                                      LayerMask layerMask = LayerMask::DefaultRaycastLayers(),
                                      QueryTriggers triggers = QueryTriggers::UseGlobal);
    // Every collider the ray meets, nearest first.
    std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction,
                                       float maxDistance = kInfinity,
                                       LayerMask layerMask = LayerMask::DefaultRaycastLayers(),
                                       QueryTriggers triggers = QueryTriggers::UseGlobal);
    // The first collider a sphere of `radius` meets when swept along the ray; colliders that it
    // overlaps where it starts are not reported.
    std::optional<RaycastHit> SphereCast(Vector3 origin, float radius, Vector3 direction,
                                         float maxDistance = kInfinity,
                                         LayerMask layerMask = LayerMask::DefaultRaycastLayers(),
                                         QueryTriggers triggers = QueryTriggers::UseGlobal);
    // Colliders touching or inside the sphere or box. The pointers are good until objects are
    // next destroyed; keep a Ref to hold one longer.
    std::vector<Collider*> OverlapSphere(Vector3 center, float radius,
                                         LayerMask layerMask = LayerMask::Everything(),
                                         QueryTriggers triggers = QueryTriggers::UseGlobal);
    std::vector<Collider*> OverlapBox(Vector3 center, Vector3 halfExtents,
                                      Quaternion orientation = kIdentityRotation,
                                      LayerMask layerMask = LayerMask::Everything(),
                                      QueryTriggers triggers = QueryTriggers::UseGlobal);
    // The same into a caller's buffer, without allocating: at most results.size() colliders;
    // returns how many were written.
    int OverlapSphereNonAlloc(Vector3 center, float radius, std::span<Collider*> results,
                              LayerMask layerMask = LayerMask::Everything(),
                              QueryTriggers triggers = QueryTriggers::UseGlobal);
    int OverlapBoxNonAlloc(Vector3 center, Vector3 halfExtents, std::span<Collider*> results,
                           Quaternion orientation = kIdentityRotation,
                           LayerMask layerMask = LayerMask::Everything(),
                           QueryTriggers triggers = QueryTriggers::UseGlobal);
    // The point of `collider` nearest to `point`; a point inside is its own nearest point.
    Vector3 ClosestPoint(const Collider& collider, Vector3 point) const;

    // Counts for tests and diagnostics.
    int BodyCount() const;
    int ColliderCount() const;
    int JointCount() const;

private:
    friend class Collider;
    friend class Joint;
    friend class Rigidbody;

    // Components join through these; they leave through their record's owner.
    void Add(Collider& collider);
    void Add(Rigidbody& body);
    void Add(Joint& joint);

    bool HitsTriggers(QueryTriggers triggers) const;

    Time& time_;
    Vector3 gravity_{0.0f, -9.81f, 0.0f};
    bool queriesHitTriggers_ = true;
    // Bit b of collides_[a] is set when layers a and b collide.
    std::array<std::uint32_t, LayerMask::kLayerCount> collides_;
    std::unique_ptr<physics_detail::WorldState> state_;
    Subscription stepHook_;
};

}  // namespace engine
