/*
 * Puts a checked front on the Bullet simulation that lives in WorldState. Attach subscribes Step
 * to the PhysicsStep stage, and from there each step, sync and query is handed to state_. Setters
 * test their arguments first, log a refused value and leave the old one in force. The layer matrix
 * belongs to this class but is handed to WorldState when that is built, so a change to it must be
 * followed by a filter refresh of the objects concerned. Queries turn the caller's trigger choice
 * into a plain bool before they reach the state.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/base/Log.h"
#include "engine/content/ContentLibrary.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/WorldState.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"

namespace engine {

using physics_detail::ToBullet;

namespace {

bool ValidLayer(int layer) {
    return layer >= 0 && layer < LayerMask::kLayerCount;
}

}  // namespace

// The array has no initializer of its own, so it is filled before the state is built from it. All
// bits set means that every pair of layers collides.
PhysicsWorld::PhysicsWorld(Time& time) : time_(time) {
    collides_.fill(0xffffffffu);
    state_ = std::make_unique<physics_detail::WorldState>(collides_, gravity_);
}

// The hook calls into this object, so it goes before any member does. Members are then destroyed
// in reverse order, which ends state_ before the matrix it was built with.
PhysicsWorld::~PhysicsWorld() {
    Detach();
}

void PhysicsWorld::Attach(SceneManager& scenes) {
    stepHook_ =
        scenes.Stage(FrameStage::PhysicsStep).Subscribe([this] { Step(time_.fixedDeltaTime()); });
}

// Only the hook is dropped: the simulation stays as it is, and Step can still be called directly.
void PhysicsWorld::Detach() {
    stepHook_.Reset();
}

void PhysicsWorld::Step(float seconds) {
    // A step of zero, a negative one or NaN fails this test and leaves the world untouched.
    if (seconds > 0.0f) {
        state_->Step(seconds);
    }
}

void PhysicsWorld::SyncTransforms() {
    state_->SyncTransforms();
}

// Gravity is held here for the getter, in the state and in Bullet's world. Bullet also keeps a
// gravity in each rigid body, and its world setter passes over sleeping ones, so every body's
// settings are applied again afterwards.
void PhysicsWorld::SetGravity(Vector3 gravity) {
    gravity_ = gravity;
    state_->gravity = gravity;
    state_->world.setGravity(ToBullet(gravity));
    for (auto& body : state_->bodies) {
        state_->ApplyBodySettings(*body);
    }
}

// Read back from Bullet's solver settings; no second copy is kept that could drift from them.
int PhysicsWorld::solverIterations() const {
    return state_->world.getSolverInfo().m_numIterations;
}

void PhysicsWorld::SetSolverIterations(int iterations) {
    if (iterations < 1) {
        Log::Error("SetSolverIterations: the solver makes at least one pass, got {}", iterations);
        return;
    }
    state_->SetSolverIterations(iterations);
}

bool PhysicsWorld::splitImpulse() const {
    return state_->world.getSolverInfo().m_splitImpulse != 0;
}

void PhysicsWorld::SetSplitImpulse(bool splitImpulse) {
    state_->SetSplitImpulse(splitImpulse);
}

float PhysicsWorld::sleepEnergy() const {
    return state_->sleepEnergy;
}

void PhysicsWorld::SetSleepEnergy(float energy) {
    // Written as a negated comparison so that NaN is refused along with negative values.
    if (!(energy >= 0.0f)) {
        Log::Error("SetSleepEnergy: the energy is 0 or more, got {}", energy);
        return;
    }
    state_->sleepEnergy = energy;
}

float PhysicsWorld::sleepDelay() const {
    return state_->sleepDelay;
}

void PhysicsWorld::SetSleepDelay(float seconds) {
    // NaN is refused here too, as in SetSleepEnergy; a delay of 0 is allowed.
    if (!(seconds >= 0.0f)) {
        Log::Error("SetSleepDelay: the delay is 0 or more seconds, got {}", seconds);
        return;
    }
    state_->sleepDelay = seconds;
}

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (!ValidLayer(layerA) || !ValidLayer(layerB)) {
        Log::Error("IgnoreLayerCollision: layers are 0 to 31, got {} and {}", layerA, layerB);
        return;
    }
    const auto a = static_cast<std::size_t>(layerA);
    const auto b = static_cast<std::size_t>(layerB);
    // The matrix is kept symmetric, so both rows change together. Ignoring layers 3 and 5 clears
    // bit 5 of collides_[3] and bit 3 of collides_[5]; a layer paired with itself has the same bit
    // written twice.
    if (ignore) {
        collides_[a] &= ~(1u << layerB);
        collides_[b] &= ~(1u << layerA);
    } else {
        collides_[a] |= 1u << layerB;
        collides_[b] |= 1u << layerA;
    }
    // Pairs already found were let through by the old matrix: each object on the two layers
    // is looked at again.
    for (auto& body : state_->bodies) {
        if (body->layer == layerA || body->layer == layerB) {
            state_->RefreshFilter(*body->body, body->layer);
        }
    }
    for (auto& collider : state_->colliders) {
        // A collider record without a collision object has nothing to filter and is passed over.
        if (collider->object && (collider->layer == layerA || collider->layer == layerB)) {
            state_->RefreshFilter(*collider->object, collider->layer);
        }
    }
}

// A layer out of range answers false, the same as a pair that collides, and nothing is logged.
bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const {
    if (!ValidLayer(layerA) || !ValidLayer(layerB)) {
        return false;
    }
    // With layers 3 and 5 ignored, collides_[3] is 0xffffffdf; shifted right by 5 its lowest bit
    // is 0, so the result is true.
    return ((collides_[static_cast<std::size_t>(layerA)] >> layerB) & 1u) == 0;
}

// Each value goes through its setter, so one that is refused keeps its earlier setting while the
// others still apply. Pairs are only ever added to the ignored ones: a pair ignored before and
// absent from the asset stays ignored.
void PhysicsWorld::ApplySettings(const PhysicsSettings& settings) {
    SetGravity(settings.gravity);
    queriesHitTriggers_ = settings.queriesHitTriggers;
    SetSolverIterations(settings.solverIterations);
    SetSplitImpulse(settings.splitImpulse);
    SetSleepEnergy(settings.sleepEnergy);
    SetSleepDelay(settings.sleepDelay);
    for (const std::vector<std::string>& pair : settings.ignoredLayerPairs) {
        if (pair.size() != 2) {
            Log::Error("PhysicsSettings: an ignored layer pair names two layers, got {} names",
                       pair.size());
            continue;
        }
        const int a = LayerMask::NameToLayer(pair[0]);
        const int b = LayerMask::NameToLayer(pair[1]);
        // Both names must resolve; a negative index for either one skips this pair and the loop
        // goes on with the next.
        if (a < 0 || b < 0) {
            Log::Error("PhysicsSettings: unknown layer in the pair '{}', '{}'", pair[0], pair[1]);
            continue;
        }
        IgnoreLayerCollision(a, b, true);
    }
}

std::optional<RaycastHit> PhysicsWorld::Raycast(Vector3 origin, Vector3 direction,
                                                float maxDistance, LayerMask layerMask,
                                                QueryTriggers triggers) {
    return state_->Raycast(origin, direction, maxDistance, layerMask, HitsTriggers(triggers));
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(Vector3 origin, Vector3 direction,
                                                 float maxDistance, LayerMask layerMask,
                                                 QueryTriggers triggers) {
    return state_->RaycastAll(origin, direction, maxDistance, layerMask, HitsTriggers(triggers));
}

std::optional<RaycastHit> PhysicsWorld::SphereCast(Vector3 origin, float radius, Vector3 direction,
                                                   float maxDistance, LayerMask layerMask,
                                                   QueryTriggers triggers) {
    return state_->SphereCast(origin, radius, direction, maxDistance, layerMask,
                              HitsTriggers(triggers));
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vector3 center, float radius,
                                                   LayerMask layerMask, QueryTriggers triggers) {
    std::vector<Collider*> found;
    // A negative or NaN radius gives an empty list. A radius of 0 is raised to 1e-5, which makes
    // it a query for practically a single point.
    if (radius >= 0.0f) {
        btSphereShape sphere(std::max(radius, 1e-5f));
        state_->Overlap(sphere, physics_detail::ToBullet(center, kIdentityRotation), {}, &found,
                        layerMask, HitsTriggers(triggers));
    }
    return found;
}

int PhysicsWorld::OverlapSphereNonAlloc(Vector3 center, float radius, std::span<Collider*> results,
                                        LayerMask layerMask, QueryTriggers triggers) {
    // An empty buffer ends the call before any query is made, since nothing could be written.
    if (radius < 0.0f || results.empty()) {
        return 0;
    }
    btSphereShape sphere(std::max(radius, 1e-5f));
    return state_->Overlap(sphere, physics_detail::ToBullet(center, kIdentityRotation), results,
                           nullptr, layerMask, HitsTriggers(triggers));
}

std::vector<Collider*> PhysicsWorld::OverlapBox(Vector3 center, Vector3 halfExtents,
                                                Quaternion orientation, LayerMask layerMask,
                                                QueryTriggers triggers) {
    std::vector<Collider*> found;
    // Signs are dropped and each half extent is at least 1e-5, so no side of the box is flat: (-2,
    // 0, 1) becomes (2, 0.00001, 1).
    btBoxShape box(ToBullet(glm::max(glm::abs(halfExtents), Vector3(1e-5f))));
    state_->Overlap(box, physics_detail::ToBullet(center, orientation), {}, &found, layerMask,
                    HitsTriggers(triggers));
    return found;
}

int PhysicsWorld::OverlapBoxNonAlloc(Vector3 center, Vector3 halfExtents,
                                     std::span<Collider*> results, Quaternion orientation,
                                     LayerMask layerMask, QueryTriggers triggers) {
    if (results.empty()) {
        return 0;
    }
    btBoxShape box(ToBullet(glm::max(glm::abs(halfExtents), Vector3(1e-5f))));
    return state_->Overlap(box, physics_detail::ToBullet(center, orientation), results, nullptr,
                           layerMask, HitsTriggers(triggers));
}

// An explicit Collide or Ignore overrides the world's setting; only UseGlobal reads it.
bool PhysicsWorld::HitsTriggers(QueryTriggers triggers) const {
    return triggers == QueryTriggers::UseGlobal ? queriesHitTriggers_
                                                : triggers == QueryTriggers::Collide;
}

Vector3 PhysicsWorld::ClosestPoint(const Collider& collider, Vector3 point) const {
    return collider.ClosestPoint(point);
}

int PhysicsWorld::BodyCount() const {
    return static_cast<int>(state_->bodies.size());
}

int PhysicsWorld::ColliderCount() const {
    return static_cast<int>(state_->colliders.size());
}

// A joint's record can exist without a constraint; such joints are left out, so the result may be
// lower than the number of records.
int PhysicsWorld::JointCount() const {
    int built = 0;
    for (const auto& joint : state_->joints) {
        built += joint->constraint != nullptr ? 1 : 0;
    }
    return built;
}

void PhysicsWorld::Add(Collider& collider) {
    state_->AddCollider(collider);
}

void PhysicsWorld::Add(Rigidbody& body) {
    state_->AddBody(body);
}

void PhysicsWorld::Add(Joint& joint) {
    state_->AddJoint(joint);
}

}  // namespace engine
