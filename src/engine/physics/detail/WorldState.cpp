// Joining and leaving the world: colliders, bodies and joints, and the shapes of bodies.
#include "engine/physics/detail/WorldState.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/scene/GameObject.h"

namespace engine::physics_detail {
namespace {

// How far a lone part's centre may lie from the body's centre of mass for RebuildBody to use its
// shape directly, without a compound around it.
constexpr float kSameFrame = 1e-5f;

// Removes a record in constant time by moving the last one into its place, so the order of the
// list is not kept. Removing index 1 of 4 moves record 3 to 1 and corrects its index. The record
// passed in is destroyed here, so callers do this last.
template <class Record>
void SwapRemove(std::vector<std::unique_ptr<Record>>& records, Record& record) {
    const std::size_t index = record.index;
    if (index + 1 != records.size()) {
        records[index] = std::move(records.back());
        records[index]->index = index;
    }
    records.pop_back();
}

// Bullet's damping takes away a fraction of the velocity per second; drag takes drag × step of
// it per step.
btScalar DampingFor(float drag, float step) {
    // The negated test also sends a drag that is not a number to no damping.
    if (!(drag > 0.0f)) {
        return 0.0f;
    }
    const float kept = std::clamp(1.0f - drag * step, 0.0f, 1.0f);
    // Bullet multiplies the velocity by (1 - damping) to the power of the step, so this inverts
    // that. A drag of 2 at a step of 0.02 keeps 0.96 per step; 0.96 to the power of 50 is about
    // 0.13, so the damping is about 0.87. Once drag times step reaches 1, the damping is 1 and the
    // velocity is gone after one step.
    return kept <= 0.0f ? 1.0f : 1.0f - std::pow(kept, 1.0f / step);
}

// Bullet multiplies motion by these factors axis by axis: 0 holds a frozen axis still and 1 leaves
// it free.
btVector3 AxisFactors(RigidbodyConstraints constraints, RigidbodyConstraints x,
                      RigidbodyConstraints y, RigidbodyConstraints z) {
    return {HasConstraint(constraints, x) ? 0.0f : 1.0f,
            HasConstraint(constraints, y) ? 0.0f : 1.0f,
            HasConstraint(constraints, z) ? 0.0f : 1.0f};
}

}  // namespace

WorldState::WorldState(const LayerMatrix& layerMatrix, Vector3 worldGravity)
    : collides(layerMatrix),
      gravity(worldGravity),
      sleepEnergy(PhysicsSettings::kSleepEnergy),
      sleepDelay(PhysicsSettings::kSleepDelay) {
    SetSolverIterations(PhysicsSettings::kSolverIterations);
    world.setGravity(ToBullet(gravity));
    // From here on PairFilter decides which pairs the broadphase keeps, in place of Bullet's plain
    // group and mask test.
    world.getPairCache()->setOverlapFilterCallback(&filter);
    // Bullet now refreshes only the boxes of active objects each step. Code that moves or reshapes
    // a sleeping or static object has to update its box itself, as RefreshCollider does with
    // updateSingleAabb.
    world.setForceUpdateAllAabbs(false);
}

WorldState::~WorldState() {
    // Joints leave first, because their constraints point at bodies; colliders and bodies follow.
    // The components outlive their records, so each has its record_ cleared on the way.
    closing = true;
    // Dropping every pair at once spares each removal below a search through all of them.
    struct DropAll final : btOverlapCallback {
        bool processOverlap(btBroadphasePair&) override { return true; }
    } dropAll;
    world.getPairCache()->processAllOverlappingPairs(&dropAll, &dispatcher);
    for (auto& joint : joints) {
        if (joint->constraint) {
            world.removeConstraint(joint->constraint.get());
        }
        joint->joint->record_ = nullptr;
    }
    for (auto& collider : colliders) {
        if (collider->object) {
            world.removeCollisionObject(collider->object.get());
        }
        collider->collider->record_ = nullptr;
    }
    for (auto& body : bodies) {
        Rigidbody& rigidbody = *body->rigidbody;
        // The velocities go back to the component, where AddBody reads them if the body joins a
        // world again.
        rigidbody.velocity_ = ToVector(body->body->getLinearVelocity());
        rigidbody.angularVelocity_ = ToVector(body->body->getAngularVelocity());
        // A body may be registered without being in Bullet's world: one still pending, or a
        // kinematic one without solid parts.
        if (body->body->isInWorld()) {
            world.removeRigidBody(body->body.get());
        }
        rigidbody.record_ = nullptr;
    }
}

// Decides whether two broadphase entries may form a pair. It reads what Place and
// UpdateFilterTraits stored in the objects' user indices, so those must be current whenever an
// object enters the broadphase or is paired anew.
bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0,
                                         btBroadphaseProxy* proxy1) const {
    // Each entry's group is its layer's bit and its mask the layers it collides with.
    if ((proxy0->m_collisionFilterGroup & proxy1->m_collisionFilterMask) == 0 ||
        (proxy1->m_collisionFilterGroup & proxy0->m_collisionFilterMask) == 0) {
        return false;
    }
    const auto& a = *static_cast<const btCollisionObject*>(proxy0->m_clientObject);
    const auto& b = *static_cast<const btCollisionObject*>(proxy1->m_clientObject);
    // An object whose index is 0 is judged by its layers alone; the traits below are not read for
    // it.
    if (a.getUserIndex() == 0 || b.getUserIndex() == 0) {
        return true;
    }
    const int traitsA = a.getUserIndex2();
    const int traitsB = b.getUserIndex2();
    // The bitwise product keeps the traits both sides have: both need a shape, and two static
    // objects have no use for each other.
    if ((traitsA & traitsB & kHasShape) == 0 || (traitsA & traitsB & kStatic) != 0) {
        return false;
    }
    // Without a trigger, only a dynamic body makes a contact worth solving or reporting.
    if (((traitsA | traitsB) & (kTrigger | kMoves)) == 0) {
        return false;
    }
    // A body and the triggers on it carry the same body id, which keeps a trigger from reporting
    // the body it sits on.
    const int bodyA = a.getUserIndex3();
    const int bodyB = b.getUserIndex3();
    if (bodyA != 0 && bodyA == bodyB) {
        return false;  // parts of one body
    }
    // The flag is a quick first test. It says that each side has some joint that turns contacts
    // off, not that they share one, so the list still has to be searched.
    if ((traitsA & traitsB & kJointed) != 0) {
        // The user pointer leads to a BodyRecord for a body and to a ColliderRecord for a trigger,
        // so the index has to be checked before the cast.
        const auto bodyOf = [](const btCollisionObject& object) {
            return object.getUserIndex() == kBodyObject
                       ? static_cast<const BodyRecord*>(object.getUserPointer())
                       : static_cast<const ColliderRecord*>(object.getUserPointer())->body;
        };
        // Searching one side is enough, since entries are kept on both bodies of a joint;
        // ReleaseJoint removes them from both as well.
        const std::vector<const BodyRecord*>& joined = bodyOf(a)->joinedTo;
        return std::find(joined.begin(), joined.end(), bodyOf(b)) == joined.end();
    }
    return true;
}

// --- colliders ---------------------------------------------------------------------------------

void WorldState::AddCollider(Collider& collider) {
    // A collider that already has a record is left as it is, so adding it twice does no harm.
    if (collider.record_ != nullptr) {
        return;
    }
    auto record = std::make_unique<ColliderRecord>();
    record->owner = this;
    record->collider = &collider;
    record->controller = dynamic_cast<CharacterController*>(&collider);
    record->id = nextId++;
    record->index = colliders.size();
    collider.record_ = record.get();
    // The collider gets no shape or object yet; PlacePending does that, when the bodies added
    // along with it are known too.
    pendingColliders.push_back(record.get());
    // The list owns the record. Moving the unique_ptr, here or in SwapRemove, does not move the
    // record itself, so the raw pointers to it stay valid until it is removed.
    colliders.push_back(std::move(record));
}

void WorldState::PlacePending() {
    if (pendingColliders.empty() && pendingBodies.empty()) {
        return;
    }
    // The lists are taken over whole, so anything queued while these are being placed waits for
    // the next call.
    const std::vector<BodyRecord*> newBodies = std::move(pendingBodies);
    const std::vector<ColliderRecord*> newColliders = std::move(pendingColliders);
    pendingBodies.clear();
    pendingColliders.clear();
    // Leaving bodies may raise exits; they wait until everything is in place.
    const bool wasDispatching = dispatching;
    dispatching = true;
    std::vector<BodyRecord*> touched;
    // Bodies go first, taking over colliders that were placed earlier under another body or under
    // none. Clearing pending is what lets ApplyBodySettings put a body into Bullet's world.
    for (BodyRecord* body : newBodies) {
        body->pending = false;
        // Colliders already placed below it that a body further up (or none) had claimed.
        for (Collider* collider :
             body->rigidbody->gameObject().GetComponentsInChildren<Collider>()) {
            // Colliders still pending are skipped, since the loop below places them. The FindBody
            // test leaves out those with a nearer body of their own between them and this one.
            ColliderRecord* claimed = collider->record_;
            if (claimed == nullptr || claimed->owner != this || claimed->pending ||
                claimed->controller != nullptr || claimed->body == body ||
                FindBody(collider->transform()) != body) {
                continue;
            }
            CloseContactsOf(*claimed);
            if (claimed->body != nullptr) {
                // The former body loses a part, so its mass centre and shape have to be worked out
                // again too.
                touched.push_back(claimed->body);
            }
            Unplace(*claimed, false);
            Place(*claimed, false);
        }
        touched.push_back(body);
    }
    for (ColliderRecord* collider : newColliders) {
        collider->pending = false;
        Place(*collider, false);
        if (collider->body != nullptr) {
            touched.push_back(collider->body);
        }
    }
    std::vector<BodyRecord*> rebuilt;
    // Each body is rebuilt once, however many of its colliders came or went: a new body with five
    // new colliders enters touched six times and is rebuilt one time.
    for (BodyRecord* body : touched) {
        if (std::find(rebuilt.begin(), rebuilt.end(), body) == rebuilt.end()) {
            rebuilt.push_back(body);
            RebuildBody(*body);
        }
    }
    // The former value is put back rather than false, so that a call made during a dispatch does
    // not end the outer one's hold.
    dispatching = wasDispatching;
    Dispatch();
}

// Finds the nearest Rigidbody from the transform's own object upwards. One without a record in
// this world is passed over, and RemoveBody relies on that: it clears record_ first, so its
// colliders then find the next body up.
BodyRecord* WorldState::FindBody(const Transform& transform) const {
    for (const Transform* t = &transform; t != nullptr; t = t->parent()) {
        for (const auto& component : t->gameObject().components()) {
            if (auto* rigidbody = dynamic_cast<Rigidbody*>(component.get());
                rigidbody != nullptr && rigidbody->record_ != nullptr &&
                rigidbody->record_->owner == this) {
                return rigidbody->record_;
            }
        }
    }
    return nullptr;
}

// The centre is rotated but not scaled, so the geometry must already be in world size, as
// WorldGeometry delivers it.
btTransform WorldState::ShapePose(const ColliderRecord& record) const {
    const Transform& transform = record.collider->transform();
    const Quaternion rotation = transform.rotation();
    return ToBullet(transform.position() + rotation * record.geometry.center, rotation);
}

// Gives a collider its shape and its place. A solid one on a body becomes a part of that body and
// gets no object of its own; a trigger, a controller or a collider without a body gets one. The
// record must not be placed already, or it would stand twice in the body's list. Callers that pass
// false for rebuildBody must rebuild the body themselves.
void WorldState::Place(ColliderRecord& record, bool rebuildBody) {
    Collider& collider = *record.collider;
    const Transform& transform = collider.transform();
    record.SetGeometry(collider.WorldGeometry());
    record.shape = BuildShape(record.geometry);
    // A controller is always solid here, even if its collider is marked as a trigger.
    record.trigger = collider.isTrigger() && record.controller == nullptr;
    record.layer = collider.gameObject().layer();
    record.ancestors = AncestorsOf(transform);
    record.lastWorld = transform.localToWorldMatrix();
    record.scale = transform.lossyScale();
    if (record.shape == nullptr) {
        if (record.geometry.points.empty()) {
            return;  // a hull whose points are still to come
        }
        Log::Error("{} on '{}' has no shape: its points do not span a volume",
                   collider.type().name(), collider.name());
        return;
    }
    // A controller moves by its own sweeps, so it does not join a body even when one sits above
    // it.
    record.body = record.controller != nullptr ? nullptr : FindBody(transform);
    if (record.body != nullptr && !record.trigger) {
        record.body->solids.push_back(&record);
        if (rebuildBody) {
            RebuildBody(*record.body);
        }
        return;
    }
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(record.shape.get());
    object->setUserPointer(&record);
    object->setUserIndex(kColliderObject);
    // Without contact response Bullet still finds the overlaps but pushes nothing apart.
    int flags = record.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
    if (record.body != nullptr || record.controller != nullptr) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        // Objects that follow a body or a controller are kept awake, because Bullet refreshes the
        // boxes of active objects only.
        object->setActivationState(DISABLE_DEACTIVATION);
    } else {
        flags |= btCollisionObject::CF_STATIC_OBJECT;
        // A static object is put to sleep at once, so its box is not recomputed each step; whoever
        // moves it has to do that.
        object->setActivationState(ISLAND_SLEEPING);
    }
    object->setCollisionFlags(flags);
    int traits = kHasShape | (record.trigger ? kTrigger : 0);
    if (record.body != nullptr) {
        // A trigger takes over its body's traits, so that the pair filter treats it like the body:
        // one on a moving body can meet static colliders, and jointed bodies ignore each other's
        // triggers too.
        traits |= (record.body->rigidbody->isKinematic() ? 0 : kMoves) |
                  (record.body->joinedTo.empty() ? 0 : kJointed);
        object->setUserIndex3(static_cast<int>(record.body->id));
    } else if (record.controller == nullptr) {
        traits |= kStatic;
    }
    object->setUserIndex2(traits);
    record.object = std::move(object);
    if (record.body != nullptr) {
        record.body->triggers.push_back(&record);
        if (rebuildBody) {
            RebuildBody(*record.body);  // also places the trigger on the body
        }
    } else {
        record.object->setWorldTransform(ShapePose(record));
    }
    // This comes last because adding the object computes its box and runs the pair filter, which
    // need the shape, the layer and the traits.
    world.addCollisionObject(record.object.get(), FilterGroupOf(record.layer),
                             FilterMaskOf(record.layer));
}

// Undoes Place. The record stays in the world's list, so it can be placed again. The trigger flag
// must still be the one it was placed with, as it tells whether the body held the shape.
void WorldState::Unplace(ColliderRecord& record, bool rebuildBody) {
    if (record.object) {
        // The object leaves the world before it is freed below, since Bullet keeps plain pointers
        // to it.
        world.removeCollisionObject(record.object.get());
    }
    BodyRecord* body = record.body;
    record.body = nullptr;
    if (body != nullptr) {
        std::erase(body->solids, &record);
        std::erase(body->triggers, &record);
        // A trigger is no part of the body's compound or mass, so taking one away needs no
        // rebuild.
        if (rebuildBody && !record.trigger) {
            RebuildBody(*body);  // the body lets go of the shape before it is freed
        }
    }
    record.object.reset();
    record.shape.reset();
}

// Brings a placed collider in line with its component. A standalone one keeps its object if it
// stays solid or stays a trigger; in the other cases it is taken out and placed anew, and the
// bodies concerned are rebuilt.
void WorldState::RefreshCollider(ColliderRecord& record) {
    if (record.pending) {
        return;  // it is built as it is when it is placed
    }
    const bool wasTrigger = record.trigger;
    const bool becomesTrigger = record.collider->isTrigger() && record.controller == nullptr;
    if (wasTrigger != becomesTrigger) {
        CloseContactsOf(record);  // a contact cannot turn into a trigger overlap mid-way
    } else if (record.body == nullptr && record.object) {
        // A standalone collider keeps its object and only swaps its shape (of the same kind, so
        // Bullet's cached contacts stay valid).
        ColliderGeometry geometry = record.collider->WorldGeometry();
        std::unique_ptr<btCollisionShape> shape = BuildShape(geometry);
        // If no shape can be built, the code falls through to the full path, which takes the old
        // object out of the world.
        if (shape != nullptr) {
            record.SetGeometry(std::move(geometry));
            // The object is switched to the new shape before the assignment below frees the old
            // one.
            record.object->setCollisionShape(shape.get());
            record.shape = std::move(shape);
            record.scale = record.collider->transform().lossyScale();
            record.lastWorld = record.collider->transform().localToWorldMatrix();
            record.object->setWorldTransform(ShapePose(record));
            // A static object sleeps, so Bullet would not refresh its box by itself.
            world.updateSingleAabb(record.object.get());
            // What rests against the old shape may have lost its support, so its sleeping partners
            // are woken.
            WakePartnersOf(record);
            return;
        }
    }
    // Remembered here because Unplace clears record.body, and the body has to be rebuilt once more
    // after Place has added the collider again.
    BodyRecord* body = record.body;
    // The body must let go of the old shape before Unplace frees it.
    Unplace(record, true);
    Place(record, false);
    if (body != nullptr) {
        RebuildBody(*body);
    }
    // Only when the collider ended up on another body does that one need its own rebuild.
    if (record.body != nullptr && record.body != body) {
        RebuildBody(*record.body);
    }
}

void WorldState::RemoveCollider(ColliderRecord& record) {
    // It may be removed before it was ever placed; left in the queue, the pointer would outlive
    // the record.
    std::erase(pendingColliders, &record);
    CloseContactsOf(record);
    Unplace(record, true);
    record.collider->record_ = nullptr;
    SwapRemove(colliders, record);
}

// Call this after the hierarchy at or below top has changed. Colliders whose nearest body is still
// the same are left alone, so their contacts go on.
void WorldState::ReattachBelow(const Transform& top) {
    std::vector<BodyRecord*> touched;
    for (Collider* collider : top.gameObject().GetComponentsInChildren<Collider>()) {
        ColliderRecord* record = collider->record_;
        if (record == nullptr || record->owner != this || record->pending ||
            record->controller != nullptr) {
            continue;
        }
        BodyRecord* now = FindBody(collider->transform());
        if (now == record->body) {
            continue;
        }
        CloseContactsOf(*record);
        if (record->body != nullptr) {
            touched.push_back(record->body);
        }
        Unplace(*record, false);
        Place(*record, false);
        if (record->body != nullptr) {
            touched.push_back(record->body);
        }
    }
    // A body that lost or gained several colliders stands in the list several times; sorting
    // brings the copies together so that unique can drop them.
    std::sort(touched.begin(), touched.end());
    touched.erase(std::unique(touched.begin(), touched.end()), touched.end());
    for (BodyRecord* body : touched) {
        RebuildBody(*body);
    }
}

// Writes the facts that PairFilter reads about a body and its triggers. It must run again when the
// body gains or loses its parts, turns kinematic or dynamic, or when its joinedTo list changes.
void WorldState::UpdateFilterTraits(BodyRecord& record) {
    const int moves = record.rigidbody->isKinematic() ? 0 : kMoves;
    const int jointed = record.joinedTo.empty() ? 0 : kJointed;
    // A body without solid parts still has its placeholder shape in Bullet; leaving out kHasShape
    // keeps that sphere from touching anything.
    record.body->setUserIndex2((record.parts.empty() ? 0 : kHasShape) | moves | jointed);
    record.body->setUserIndex3(static_cast<int>(record.id));
    // The filter may now answer differently for pairs decided earlier, so the entry is handed back
    // to the broadphase. An object outside the world has no entry.
    if (btBroadphaseProxy* entry = record.body->getBroadphaseHandle()) {
        broadphase.Repair(entry);
    }
    for (ColliderRecord* trigger : record.triggers) {
        if (trigger->object) {
            trigger->object->setUserIndex2(kHasShape | kTrigger | moves | jointed);
            if (btBroadphaseProxy* entry = trigger->object->getBroadphaseHandle()) {
                broadphase.Repair(entry);
            }
        }
    }
}

int WorldState::FilterGroupOf(int layer) const {
    // One bit per layer: layer 3 gives 8. The shift is unsigned so that layer 31 can use the top
    // bit.
    return static_cast<int>(1u << layer);
}

int WorldState::FilterMaskOf(int layer) const {
    return static_cast<int>(collides[static_cast<std::size_t>(layer)]);
}

void WorldState::RefreshFilter(btCollisionObject& object, int layer) {
    btBroadphaseProxy* entry = object.getBroadphaseHandle();
    // An object outside the world has nothing to refresh; it gets its group and mask when it is
    // added.
    if (entry == nullptr) {
        return;
    }
    // Both fields are set before the refresh, because Bullet makes the new entry from the values
    // it finds in the old one.
    entry->m_collisionFilterGroup = FilterGroupOf(layer);
    entry->m_collisionFilterMask = FilterMaskOf(layer);
    world.refreshBroadphaseProxy(&object);
    // The contacts Bullet kept for it are gone: the next step's tracking must not carry them on.
    ForEachColliderOf(object, [&](ColliderRecord& record, const btTransform&) {
        record.refilteredForStep = stepCount + 1;
        WakePartnersOf(record);
    });
    // A dynamic body is woken as well, since it may have been resting on something its new layer
    // no longer touches.
    if (object.getUserIndex() == kBodyObject &&
        !static_cast<const BodyRecord*>(object.getUserPointer())->rigidbody->isKinematic()) {
        object.activate(true);
    }
}

// --- bodies ------------------------------------------------------------------------------------

void WorldState::AddBody(Rigidbody& rigidbody) {
    if (rigidbody.record_ != nullptr) {
        return;
    }
    auto record = std::make_unique<BodyRecord>();
    record->owner = this;
    record->rigidbody = &rigidbody;
    record->id = nextId++;
    record->index = bodies.size();
    // Bullet needs a shape for every body, and the colliders are not in yet. The sphere stands in
    // whenever the body has no solid parts, so it lives as long as the record.
    record->placeholder = std::make_unique<btSphereShape>(0.5f);
    // The mass of 1 is provisional; ApplyBodySettings sets the real one. There is no motion state,
    // so Bullet does not read or write the transform by itself.
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, record->placeholder.get());
    record->body = std::make_unique<btRigidBody>(info);
    record->body->setUserPointer(record.get());
    record->body->setUserIndex(kBodyObject);
    record->ancestors = AncestorsOf(rigidbody.transform());
    rigidbody.record_ = record.get();
    pendingBodies.push_back(record.get());
    // The settings go first, because the velocities below are multiplied by the axis factors they
    // set: a body with frozen X starts without speed along X.
    ApplyBodySettings(*record);
    record->body->setLinearVelocity(ToBullet(rigidbody.velocity_) *
                                    record->body->getLinearFactor());
    record->body->setAngularVelocity(ToBullet(rigidbody.angularVelocity_) *
                                     record->body->getAngularFactor());
    bodies.push_back(std::move(record));
    writeOrderDirty = true;
}

// Takes a body out and gives its colliders a new home. Contacts and joints are closed while the
// body is still registered; the record itself is freed last.
void WorldState::RemoveBody(BodyRecord& record) {
    std::erase(pendingBodies, &record);
    Rigidbody& rigidbody = *record.rigidbody;
    rigidbody.velocity_ = ToVector(record.body->getLinearVelocity());
    rigidbody.angularVelocity_ = ToVector(record.body->getAngularVelocity());
    // A copy, because Unplace erases each member from the very lists being walked.
    std::vector<ColliderRecord*> members = record.solids;
    members.insert(members.end(), record.triggers.begin(), record.triggers.end());
    for (ColliderRecord* member : members) {
        CloseContactsOf(*member);
    }
    DropJointsOf(record);
    if (record.body->isInWorld()) {
        world.removeRigidBody(record.body.get());
    }
    // Cleared before the members are placed again; otherwise FindBody would hand them back to the
    // body that is leaving.
    rigidbody.record_ = nullptr;
    for (ColliderRecord* member : members) {
        Unplace(*member, false);
    }
    for (ColliderRecord* member : members) {
        Place(*member, true);  // to a body further up, or standing on its own
    }
    writeOrderDirty = true;
    std::erase(writeOrder, &record);
    SwapRemove(bodies, record);
}

// Carries the component's settings over to Bullet and decides whether the body is in the world at
// all. RebuildBody calls it too, after the parts and unitInertia are worked out, since both are
// used here.
void WorldState::ApplyBodySettings(BodyRecord& record) {
    btRigidBody& body = *record.body;
    const Rigidbody& settings = *record.rigidbody;
    const bool kinematic = settings.isKinematic();
    // Bullet keeps kinematic and dynamic bodies in different lists: a switch takes the body out
    // of the world and back. Everything else changes in place.
    // A kinematic body without solid colliders has nothing to simulate (its triggers follow it
    // on their own), so it stays out of the world.
    const bool wasKinematic =
        (body.getCollisionFlags() & btCollisionObject::CF_KINEMATIC_OBJECT) != 0;
    const bool belongsInWorld = !(kinematic && record.parts.empty());
    if (body.isInWorld() && (wasKinematic != kinematic || !belongsInWorld)) {
        // Constraints point at the body, so they are released before it leaves; they stay marked
        // dirty to be built again.
        DropJointsOf(record);
        world.removeRigidBody(&body);
    }
    if (wasKinematic && !kinematic) {
        // A released body starts at rest: the speed Bullet gave it for following its moves was
        // never its own (a teleport would become a throw).
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
    }
    const float mass = kinematic ? 0.0f : settings.mass();
    // unitInertia is the inertia at a mass of 1, so it scales with the mass: 0.1 at 4 kg gives
    // 0.4. A mass of 0 is Bullet's sign for a body that forces do not move.
    body.setMassProps(mass, kinematic ? btVector3(0, 0, 0) : record.unitInertia * mass);
    // setMassProps marks a body of mass 0 as static, so both flags are cleared and the kinematic
    // one is set again where it applies.
    int flags = body.getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (kinematic) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    }
    body.setCollisionFlags(flags);
    // The damping is worked out for the length of fixedStep and matches the drag exactly only at
    // that step.
    body.setDamping(DampingFor(settings.drag(), fixedStep),
                    DampingFor(settings.angularDrag(), fixedStep));
    // Without this flag Bullet would put the world's gravity on the body when it is added, undoing
    // useGravity set to false.
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(settings.useGravity() && !kinematic ? ToBullet(gravity) : btVector3(0, 0, 0));
    const RigidbodyConstraints locks = settings.constraints();
    body.setLinearFactor(AxisFactors(locks, RigidbodyConstraints::FreezePositionX,
                                     RigidbodyConstraints::FreezePositionY,
                                     RigidbodyConstraints::FreezePositionZ));
    body.setAngularFactor(AxisFactors(locks, RigidbodyConstraints::FreezeRotationX,
                                      RigidbodyConstraints::FreezeRotationY,
                                      RigidbodyConstraints::FreezeRotationZ));
    ApplySleepThresholds(body);
    // The inertia in world space is derived from the values set above and the body's rotation, so
    // it has to be refreshed after them.
    body.updateInertiaTensor();
    if (!body.isInWorld() && belongsInWorld && !record.pending) {
        CatchUp(record);  // it may have been dormant
        world.addRigidBody(&body, FilterGroupOf(record.layer), FilterMaskOf(record.layer));
    }
    if (kinematic) {
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        // These states are left by force, as setActivationState does not change a body out of
        // DISABLE_DEACTIVATION; without it, a body that was kinematic could not fall asleep again.
        if (body.getActivationState() == DISABLE_DEACTIVATION ||
            body.getActivationState() == ISLAND_SLEEPING) {
            body.forceActivationState(ACTIVE_TAG);
        }
        body.activate(true);
    }
    // Last, since dropping joints and switching between kinematic and dynamic both change the
    // traits.
    UpdateFilterTraits(record);
}

// Makes a body's shape, centre of mass and inertia anew from the colliders in its lists. The
// parts' poses come first, then the centre of mass they determine, then the inertia around it, and
// finally Bullet's body is switched over and the old shapes are freed.
void WorldState::RebuildBody(BodyRecord& record) {
    btRigidBody& body = *record.body;
    const Transform& transform = record.rigidbody->transform();
    const Vector3 position = transform.position();
    const Quaternion rotation = transform.rotation();
    const Quaternion toBody = glm::inverse(rotation);
    record.lastWorld = transform.localToWorldMatrix();
    record.lastScale = transform.lossyScale();
    if (const int layer = record.rigidbody->gameObject().layer(); layer != record.layer) {
        record.layer = layer;
        RefreshFilter(body, layer);
    }

    // Shapes are made anew from the colliders as they are now; the old ones live until the body
    // has let go of them.
    std::vector<std::unique_ptr<btCollisionShape>> retired;
    // Renews one collider's geometry and shape and notes its pose relative to the body's
    // transform. The old shape moves into retired, because Bullet may still point at it.
    const auto reshape = [&](ColliderRecord& member) {
        const Transform& own = member.collider->transform();
        member.SetGeometry(member.collider->WorldGeometry());
        retired.push_back(std::move(member.shape));
        member.shape = BuildShape(member.geometry);
        member.scale = own.lossyScale();
        member.lastWorld = own.localToWorldMatrix();
        // A collider on the body's own object gets an exact zero pose, free of the rounding that
        // the inverse rotation would bring in.
        if (&own == &transform) {
            member.relativePosition = Vector3(0.0f);
            member.relativeRotation = kIdentityRotation;
        } else {
            member.relativePosition = toBody * (own.position() - position);
            member.relativeRotation = glm::normalize(toBody * own.rotation());
        }
    };
    record.parts.clear();
    float totalVolume = 0.0f;
    Vector3 weighted(0.0f);
    for (ColliderRecord* solid : record.solids) {
        reshape(*solid);
        // A collider whose shape cannot be built stays in solids, so a later rebuild can pick it
        // up, but it adds no part and no mass.
        if (solid->shape == nullptr) {
            continue;
        }
        record.parts.push_back(solid);
        // The lower bound keeps a flat or empty part from making the total 0, by which the shares
        // are divided.
        const float volume = std::max(solid->geometry.Volume(), 1e-9f);
        totalVolume += volume;
        // The centre of mass assumes the same density throughout: a part of volume 1 at x = 0 and
        // one of volume 3 at x = 4 give 12 / 4 = 3.
        weighted +=
            volume * (solid->relativePosition + solid->relativeRotation * solid->geometry.center);
    }
    for (ColliderRecord* trigger : record.triggers) {
        reshape(*trigger);
        if (trigger->object && trigger->shape) {
            trigger->object->setCollisionShape(trigger->shape.get());  // of the same kind
        }
    }
    record.centerOfMass = totalVolume > 0.0f ? weighted / totalVolume : Vector3(0.0f);
    // Bullet takes a body's origin as its centre of mass, so the poses of parts are shifted from
    // the transform's position to that point.
    const auto poseInBody = [&](const ColliderRecord& member) {
        return ToBullet(member.relativePosition + member.relativeRotation * member.geometry.center -
                            record.centerOfMass,
                        member.relativeRotation);
    };

    // Inertia: each part's own, moved to the centre of mass; the off-axis terms are left out.
    btMatrix3x3 inertia(0, 0, 0, 0, 0, 0, 0, 0, 0);
    for (ColliderRecord* part : record.parts) {
        part->inBody = poseInBody(*part);
        // The shares add up to 1, so the result is the inertia for 1 kg: volumes 1 and 3 give 0.25
        // and 0.75.
        const btScalar share = std::max(part->geometry.Volume(), 1e-9f) / totalVolume;
        btVector3 own;
        part->shape->calculateLocalInertia(share, own);
        const btMatrix3x3 basis(part->inBody.getRotation());
        // Turns the part's inertia from its own axes to those of the body, as rotation times
        // diagonal times transposed rotation.
        const btMatrix3x3 local = basis.scaled(own) * basis.transpose();
        const btVector3 d = part->inBody.getOrigin();
        // The parallel axis rule: a part at distance d adds d·d on the diagonal less the product
        // of d with itself. At d = (2, 0, 0) with a share of 0.25, it adds 0 about x and 1 about y
        // and z.
        btMatrix3x3 shift(d.dot(d), 0, 0, 0, d.dot(d), 0, 0, 0, d.dot(d));
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c) {
                shift[r][c] -= d[r] * d[c];
            }
        }
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c) {
                inertia[r][c] += local[r][c] + shift[r][c] * share;
            }
        }
    }
    // Triggers need their pose relative to the centre of mass too, but they have no share in mass
    // or inertia.
    for (ColliderRecord* trigger : record.triggers) {
        trigger->inBody = poseInBody(*trigger);
    }

    // The old compound stays alive with the retired shapes until the pair cache is clean.
    const int previousShapeType = body.getCollisionShape()->getShapeType();
    const std::unique_ptr<btCompoundShape> previousCompound = std::move(record.compound);
    std::unique_ptr<btCompoundShape> compound;
    if (record.parts.empty()) {
        body.setCollisionShape(record.placeholder.get());
        record.unitInertia = btVector3(0.1f, 0.1f, 0.1f);  // a ball of half a unit
    } else {
        // One part that sits right at the centre of mass and is not turned against the body can be
        // the body's shape itself. An offset or a rotation needs a compound, since a plain shape
        // cannot carry a pose.
        const bool single = record.parts.size() == 1 &&
                            record.parts[0]->inBody.getOrigin().length() < kSameFrame &&
                            Angle(record.parts[0]->relativeRotation, kIdentityRotation) < 1e-3f;
        if (single) {
            // The tiny difference that was let through is dropped, so that the stored pose is
            // exactly the one Bullet simulates.
            record.parts[0]->inBody.setIdentity();
            body.setCollisionShape(record.parts[0]->shape.get());
        } else {
            // The first argument asks for a tree over the children, which pays off from nine parts
            // on; with fewer, they are simply gone through in turn.
            compound = std::make_unique<btCompoundShape>(record.parts.size() > 8,
                                                         static_cast<int>(record.parts.size()));
            for (ColliderRecord* part : record.parts) {
                compound->addChildShape(part->inBody, part->shape.get());
            }
            body.setCollisionShape(compound.get());
        }
        // The floor keeps each axis above 0, because Bullet reads an inertia of 0 as an axis that
        // cannot turn.
        record.unitInertia =
            btVector3(std::max(inertia[0][0], 1e-6f), std::max(inertia[1][1], 1e-6f),
                      std::max(inertia[2][2], 1e-6f));
    }
    record.compound = std::move(compound);
    if (body.isInWorld() && body.getBroadphaseHandle() != nullptr) {
        // Bullet's cached contacts serve a new shape of the same kind, but not a compound (they
        // keep its children) or a shape of another kind.
        const btCollisionShape* shape = body.getCollisionShape();
        if (btBroadphaseProxy::isCompound(previousShapeType) || shape->isCompound() ||
            previousShapeType != shape->getShapeType()) {
            world.getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(
                body.getBroadphaseHandle(), &dispatcher);
        }
        world.updateSingleAabb(&body);
        broadphase.Repair(body.getBroadphaseHandle());  // its new shape may pair it anew
    }
    // By now the body has its new shape and unfit contacts are gone, so nothing in Bullet needs
    // the old shapes.
    retired.clear();
    record.shapeDirty = false;

    // The velocities are read before the body's frame and settings change and put back afterwards,
    // so that a rebuild in mid-flight does not disturb its motion.
    const btVector3 linear = body.getLinearVelocity();
    const btVector3 angular = body.getAngularVelocity();
    // The centre of mass may have moved within the body, so Bullet's frame moves with it while the
    // game object stays where it is.
    body.setCenterOfMassTransform(MassFrameOf(record));
    // The interpolation pose is set to the same value, so that the shift is not taken for a
    // movement.
    body.setInterpolationWorldTransform(body.getWorldTransform());
    ApplyBodySettings(record);
    body.setLinearVelocity(linear);
    body.setAngularVelocity(angular);
    PlaceObjects(record);
    DropJointsOf(record);  // their frames hang on the centre of mass; they are made again
}

// --- joints ------------------------------------------------------------------------------------

void WorldState::AddJoint(Joint& joint) {
    // A joint that already has a record is left as it is. A new one gets no constraint here, just
    // a place in the list.
    if (joint.record_ != nullptr) {
        return;
    }
    auto record = std::make_unique<JointRecord>();
    record->owner = this;
    record->joint = &joint;
    record->index = joints.size();
    joint.record_ = record.get();
    joints.push_back(std::move(record));
}

void WorldState::RemoveJoint(JointRecord& record) {
    // Releasing comes first, as it needs the record's bodies; SwapRemove then frees the record.
    ReleaseJoint(record);
    record.joint->record_ = nullptr;
    SwapRemove(joints, record);
}

// Releases the constraints that hang on this body but keeps their records. The dirty mark says
// that they have to be built again.
void WorldState::DropJointsOf(const BodyRecord& body) {
    for (auto& joint : joints) {
        if (joint->bodyA == &body || joint->bodyB == &body) {
            ReleaseJoint(*joint);
            joint->dirty = true;
        }
    }
}

// Takes back everything a built joint has done to its bodies. It may be called on a joint that was
// never built or is already released: both blocks are then skipped.
void WorldState::ReleaseJoint(JointRecord& record) {
    if (record.constraint) {
        // The constraint leaves the world before it is freed, since Bullet holds a plain pointer
        // to it.
        world.removeConstraint(record.constraint.get());
        record.constraint.reset();
        --record.bodyA->joints;
        // bodyB is null when the joint ties bodyA to the world rather than to a second body.
        if (record.bodyB != nullptr) {
            --record.bodyB->joints;
        }
    }
    // Set when the joint keeps its two bodies from touching, so both bodies exist in this block.
    if (record.unpaired) {
        const auto forget = [](BodyRecord& from, const BodyRecord* other) {
            const auto it = std::find(from.joinedTo.begin(), from.joinedTo.end(), other);
            if (it != from.joinedTo.end()) {
                from.joinedTo.erase(it);  // one entry per joint: a second joint keeps its own
            }
        };
        forget(*record.bodyA, record.bodyB);
        forget(*record.bodyB, record.bodyA);
        // After the lists have changed, both bodies have their traits written anew, so that the
        // pair filter can let them collide again unless another joint still forbids it.
        UpdateFilterTraits(*record.bodyA);
        UpdateFilterTraits(*record.bodyB);
    }
    record.unpaired = false;
    // Cleared last, because the counts, the lists and the traits above are reached through these
    // pointers.
    record.bodyA = nullptr;
    record.bodyB = nullptr;
}

}  // namespace engine::physics_detail
