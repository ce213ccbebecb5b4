// One physics step: what code moved is synced into the world, the world advances, bodies write
// their poses back, and joints waiting for their bodies are made.
#include <BulletDynamics/ConstraintSolver/btConeTwistConstraint.h>
#include <BulletDynamics/ConstraintSolver/btHingeConstraint.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/base/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConeTwistJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/WorldState.h"
#include "engine/scene/GameObject.h"

namespace engine::physics_detail {
namespace {

// Tolerances for a collider that sits on another object of its body. SyncTransforms rebuilds the
// body only when the part's pose relative to it differs by more than these, so rounding alone does
// not cause a rebuild.
constexpr float kSameRotation = 1e-4f;
constexpr float kSamePosition = 1e-5f;
// Bullet's step turns a body's rotation into a quaternion and back even when it does not spin,
// which changes the last bits of its basis.
constexpr btScalar kSameBasis = 1e-6f;

btScalar Radians(float degrees) {
    return degrees * std::numbers::pi_v<float> / 180.0f;
}

// A rotation whose +X is `primary`, with +Y as close to `secondary` as can be.
Quaternion FrameWithX(Vector3 primary, Vector3 secondary) {
    const Vector3 x = glm::normalize(primary);
    // Takes from `secondary` the part that lies along x, so that what is left is perpendicular to
    // it.
    Vector3 y = secondary - x * glm::dot(secondary, x);
    // Almost nothing is left when `secondary` is parallel to x or zero, and normalizing that would
    // give noise or NaN. The same projection is then done with a world axis that cannot be
    // parallel: for x = (0, 1, 0), |x.y| is 1, so kRight is used and y becomes (1, 0, 0).
    if (glm::length(y) < 1e-4f) {
        y = std::abs(x.y) < 0.9f ? kUp - x * x.y : kRight - x * x.x;
    }
    y = glm::normalize(y);
    // In this order the three axes are right-handed, so the matrix is a pure rotation, which
    // quat_cast needs.
    const Vector3 z = glm::cross(x, y);
    return glm::quat_cast(glm::mat3(x, y, z));
}

// Scales read back from a turned matrix wobble in the last bits; only a real change counts.
bool ScaleChanged(Vector3 now, Vector3 before) {
    const Vector3 difference = glm::abs(now - before);
    const Vector3 size = glm::max(glm::abs(now), glm::abs(before));
    // The tolerance grows with the scale: an axis at 2 may differ by about 2e-5. The constant part
    // keeps an axis near zero from counting as changed over tiny noise.
    return glm::any(glm::greaterThan(difference, size * 1e-5f + 1e-7f));
}

// A direction too short to normalize gives the fallback instead of NaN, for instance a joint axis
// left at zero.
Vector3 DirectionOr(Vector3 direction, Vector3 fallback) {
    return glm::length(direction) > 1e-6f ? glm::normalize(direction) : fallback;
}

bool SameBasis(const btMatrix3x3& a, const btMatrix3x3& b) {
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            if (std::abs(a[row][column] - b[row][column]) > kSameBasis) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

// Bullet puts a body's origin at its centre of mass, so the offset is turned with the object and
// added to its position. An unturned object at (0, 1, 0) with centre of mass (0, 0.5, 0) gives an
// origin of (0, 1.5, 0). WriteBack undoes this sum, so the two must change together.
btTransform WorldState::MassFrameOf(const BodyRecord& record) const {
    const Transform& transform = record.rigidbody->transform();
    const Quaternion rotation = transform.rotation();
    return ToBullet(transform.position() + rotation * record.centerOfMass, rotation);
}

// True only for a body with no velocity at all whose origin equals the transform's exactly.
// WriteBack then leaves the transform alone, so a resting object does not pick up rounding from
// the trip through Bullet.
bool WorldState::StayedWhereCodePutIt(const BodyRecord& record) const {
    const btRigidBody& body = *record.body;
    if (!body.getLinearVelocity().isZero() || !body.getAngularVelocity().isZero()) {
        return false;
    }
    const btTransform placed = MassFrameOf(record);
    const btTransform& now = body.getWorldTransform();
    return now.getOrigin() == placed.getOrigin() && SameBasis(now.getBasis(), placed.getBasis());
}

// Triggers have collision objects of their own, which Bullet does not move with the body. Each is
// set from the body's frame and its fixed pose in that frame, so this has to follow each change of
// the body's pose.
void WorldState::PlaceObjects(BodyRecord& record) {
    const btTransform& frame = record.body->getWorldTransform();
    for (ColliderRecord* trigger : record.triggers) {
        if (trigger->object) {
            trigger->object->setWorldTransform(frame * trigger->inBody);
        }
    }
}

void WorldState::Step(float seconds) {
    // The order below matters. Destroyed records go first, so that nothing is synced or joined to
    // them; transforms are synced before joints, whose frames are taken from the poses of the
    // bodies.
    fixedStep = seconds;
    RemoveDestroyed();
    SyncTransforms();  // places what joined since the last step first
    BuildPendingJoints();
    // Read before the solver changes the velocities, as the values from before the step cannot be
    // recovered afterwards.
    for (auto& body : bodies) {
        body->velocityBeforeStep = ToVector(body->body->getLinearVelocity());
    }
    // Bullet keeps the rest delay in a global: each world sets its own before it steps.
    gDeactivationTime = std::max(sleepDelay, 1e-3f);
    // With zero substeps Bullet advances once by exactly `seconds`, without splitting the time or
    // carrying a remainder over to the next call.
    world.stepSimulation(seconds, 0, seconds);
    UpdateRest(seconds);
    // Transforms are written before contacts are tracked and dispatched, so that code run from
    // there finds objects where the step left them.
    WriteBack();
    aabbsStale = true;
    ++stepCount;
    TrackContacts();
    Dispatch();
}

void WorldState::SetSolverIterations(int iterations) {
    world.getSolverInfo().m_numIterations = iterations;
}

void WorldState::SetSplitImpulse(bool splitImpulse) {
    world.getSolverInfo().m_splitImpulse = splitImpulse ? 1 : 0;
}

// Works in two passes: the first only collects references, since removing records while walking
// the same lists would upset the loops. The second looks up each reference again and skips what is
// gone or has already lost its record.
void WorldState::RemoveDestroyed() {
    std::vector<Ref<Collider>> doomedColliders;
    std::vector<Ref<Rigidbody>> doomedBodies;
    std::vector<Ref<Joint>> doomedJoints;
    for (const auto& record : colliders) {
        if (record->collider->IsDestroying()) {
            doomedColliders.emplace_back(record->collider);
        }
    }
    for (const auto& record : bodies) {
        if (record->rigidbody->IsDestroying()) {
            doomedBodies.emplace_back(record->rigidbody);
        }
    }
    for (const auto& record : joints) {
        if (record->joint->IsDestroying()) {
            doomedJoints.emplace_back(record->joint);
        }
    }
    if (doomedColliders.empty() && doomedBodies.empty() && doomedJoints.empty()) {
        return;
    }
    // Callbacks wait until the sweep is over, so nothing is removed under it.
    const bool wasDispatching = dispatching;
    dispatching = true;
    for (const Ref<Joint>& joint : doomedJoints) {
        if (Joint* live = joint.Get(); live != nullptr && live->record_ != nullptr) {
            RemoveJoint(*live->record_);
        }
    }
    for (const Ref<Collider>& collider : doomedColliders) {
        if (Collider* live = collider.Get(); live != nullptr && live->record_ != nullptr) {
            RemoveCollider(*live->record_);
        }
    }
    for (const Ref<Rigidbody>& body : doomedBodies) {
        if (Rigidbody* live = body.Get(); live != nullptr && live->record_ != nullptr) {
            RemoveBody(*live->record_);
        }
    }
    // Puts back the earlier value rather than false, so a call made in the middle of a dispatch
    // does not end that outer one.
    dispatching = wasDispatching;
    Dispatch();
}

void WorldState::SyncBody(BodyRecord& record) {
    if (record.pending) {
        return;  // placed from its transform when it is placed
    }
    btRigidBody& body = *record.body;
    const Transform& transform = record.rigidbody->transform();
    const bool kinematic = record.rigidbody->isKinematic();
    // A kinematic body with a move target counts as moved even if its transform did not change,
    // because its triggers have to follow it to the target.
    bool moved = record.hasMoveTarget && kinematic;
    // The comparison is exact. WriteBack stores the matrix it produced in lastWorld, so a
    // difference here means that something other than the step changed the transform or one of its
    // parents.
    if (transform.localToWorldMatrix() != record.lastWorld) {
        moved = true;
        if (ScaleChanged(transform.lossyScale(), record.lastScale)) {
            RebuildBody(record);
        } else {
            record.lastWorld = transform.localToWorldMatrix();
            const btTransform frame = MassFrameOf(record);
            // For a kinematic body Bullet derives the velocity from the distance between its
            // interpolation pose and its world pose, so only the latter is set. A dynamic body is
            // teleported: both poses are set, so the jump is not taken for motion, and it is woken
            // because a sleeping body would ignore its new surroundings.
            if (kinematic) {
                body.setWorldTransform(frame);
            } else {
                body.setCenterOfMassTransform(frame);
                body.setInterpolationWorldTransform(frame);
                body.activate(true);
            }
        }
        aabbsStale = true;
    }
    // Comes after the transform sync, so the target wins over a transform changed in the same
    // step. The target is the pose of the object, hence the turned centre of mass is added, as in
    // MassFrameOf.
    if (record.hasMoveTarget && kinematic) {
        body.setWorldTransform(ToBullet(
            record.movePosition + record.moveRotation * record.centerOfMass, record.moveRotation));
    }
    if (moved) {
        PlaceObjects(record);
    }
}

// A placed body that is out of the world, with no triggers, joints or move target, has nothing
// that depends on its pose, so SyncTransforms can skip it.
bool WorldState::Dormant(const BodyRecord& record) const {
    return !record.pending && !record.body->isInWorld() && record.triggers.empty() &&
           record.joints == 0 && !record.hasMoveTarget;
}

void WorldState::CatchUp(BodyRecord& record) {
    if (record.pending) {
        return;
    }
    const Transform& transform = record.rigidbody->transform();
    // New ancestors can change the body's depth in the hierarchy, by which writeOrder is sorted.
    // The stamp with syncCount tells the collider loop of the same sync that colliders on this
    // object need a full check.
    if (!AncestorsUnchanged(transform, record.ancestors)) {
        record.ancestors = AncestorsOf(transform);
        record.reparentedOrRelayeredAt = syncCount;
        writeOrderDirty = true;
    }
    if (record.layer != record.rigidbody->gameObject().layer()) {
        record.layer = record.rigidbody->gameObject().layer();
        record.reparentedOrRelayeredAt = syncCount;
        RefreshFilter(*record.body, record.layer);
    }
    SyncBody(record);
}

void WorldState::SyncTransforms() {
    PlacePending();
    // Raised before the bodies are visited, so a stamp equal to syncCount means a change found in
    // this sync and older stamps expire by themselves.
    ++syncCount;
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        BodyRecord& record = *bodies[i];
        if (!Dormant(record)) {
            CatchUp(record);
        }
    }
    // Colliders that now belong to another body. They are moved after the loop, because unplacing
    // and rebuilding would change records that the loop is still reading.
    std::vector<ColliderRecord*> moved;
    for (std::size_t i = 0; i < colliders.size(); ++i) {
        ColliderRecord& record = *colliders[i];
        if (record.pending) {
            continue;
        }
        const Transform& transform = record.collider->transform();
        if (record.body != nullptr && !record.body->pending &&
            &transform == &record.body->rigidbody->transform() &&
            record.body->reparentedOrRelayeredAt != syncCount) {
            continue;  // on its body's own object, which kept its place and layer
        }
        // After a change of parents the nearest body may be a different one. Colliders of a
        // controller are exempt and stay as they are.
        if (!AncestorsUnchanged(transform, record.ancestors)) {
            record.ancestors = AncestorsOf(transform);
            if (record.controller == nullptr && FindBody(transform) != record.body) {
                moved.push_back(&record);
                continue;
            }
        }
        const int layer = record.collider->gameObject().layer();
        if (record.layer != layer) {
            record.layer = layer;
            if (record.object) {
                RefreshFilter(*record.object, layer);
            }
        }
        if (record.body != nullptr) {
            // A part on another object of the body: rebuild the body if that object moved.
            if (&transform != &record.body->rigidbody->transform()) {
                const Transform& bodyTransform = record.body->rigidbody->transform();
                // The part's pose is measured in the body's own space, so moving the whole body
                // changes nothing: a part at (5, 1, 0) on an unturned body at (5, 0, 0) is at (0,
                // 1, 0), and still is after both move by 3 along x.
                const Quaternion toBody = glm::inverse(bodyTransform.rotation());
                const Vector3 position = toBody * (transform.position() - bodyTransform.position());
                const Quaternion rotation = toBody * transform.rotation();
                if (glm::length(position - record.relativePosition) > kSamePosition ||
                    Angle(rotation, record.relativeRotation) > kSameRotation ||
                    ScaleChanged(transform.lossyScale(), record.scale)) {
                    // Only marks the body. The rebuild waits for the last loop, so several moved
                    // parts of one body cost a single rebuild.
                    record.body->shapeDirty = true;
                }
            }
            continue;
        }
        // Only colliders without a body get here. A new scale needs a new shape; a mere move needs
        // just the pose, this one object's bounds and a wake-up for its partners, which could
        // otherwise sleep on although their support has gone.
        if (record.object && transform.localToWorldMatrix() != record.lastWorld) {
            record.lastWorld = transform.localToWorldMatrix();
            if (ScaleChanged(transform.lossyScale(), record.scale)) {
                RefreshCollider(record);
            } else {
                record.object->setWorldTransform(ShapePose(record));
                world.updateSingleAabb(record.object.get());
                WakePartnersOf(record);
            }
        }
    }
    for (ColliderRecord* record : moved) {
        // Contacts are closed while the record still has its old placement. The old body is also
        // read before Unplace, so it can be rebuilt without this collider before the collider is
        // placed anew.
        CloseContactsOf(*record);
        BodyRecord* previous = record->body;
        Unplace(*record, false);
        if (previous != nullptr) {
            RebuildBody(*previous);
        }
        Place(*record, true);
    }
    for (auto& body : bodies) {
        if (body->shapeDirty) {
            RebuildBody(*body);
        }
    }
}

void WorldState::WriteBack() {
    if (writeOrderDirty) {
        writeOrder.clear();
        for (auto& body : bodies) {
            writeOrder.push_back(body.get());
        }
        // Shallower objects are written first. Setting a parent's pose carries its children along,
        // so a child body written earlier would be dragged off the pose it had just received. The
        // stable sort keeps the order of `bodies` among equal depths.
        std::stable_sort(writeOrder.begin(), writeOrder.end(),
                         [](const BodyRecord* a, const BodyRecord* b) {
                             return a->ancestors.size() < b->ancestors.size();
                         });
        writeOrderDirty = false;
    }
    for (BodyRecord* record : writeOrder) {
        if (record->pending) {
            continue;
        }
        Transform& transform = record->rigidbody->transform();
        btRigidBody& body = *record->body;
        // The transform takes the requested target itself, not a value read back from Bullet, so
        // no rounding enters. The target is used up here and does not hold for the next step.
        if (record->hasMoveTarget && record->rigidbody->isKinematic()) {
            transform.SetPositionAndRotation(record->movePosition, record->moveRotation);
            record->hasMoveTarget = false;
        } else if (!record->rigidbody->isKinematic() && (body.isActive() || record->wasAwake)) {
            record->wasAwake = body.isActive();
            if (StayedWhereCodePutIt(*record)) {
                continue;
            }
            const btTransform& frame = body.getWorldTransform();
            // Inverse of MassFrameOf: an unturned frame at (0, 1.5, 0) with centre of mass (0,
            // 0.5, 0) puts the object back at (0, 1, 0).
            const Quaternion rotation = glm::normalize(ToQuaternion(frame.getRotation()));
            transform.SetPositionAndRotation(
                ToVector(frame.getOrigin()) - rotation * record->centerOfMass, rotation);
        } else {
            continue;
        }
        // Remembers the step's own write, so the next SyncBody does not take it for a move by code
        // and wake the body again.
        record->lastWorld = transform.localToWorldMatrix();
        PlaceObjects(*record);
    }
}

void WorldState::EnsureAabbs() {
    // Placing comes first, since it may add objects whose bounds are then covered by the same
    // update.
    PlacePending();
    if (aabbsStale) {
        world.updateAabbs();
        aabbsStale = false;
    }
}

// --- joints ------------------------------------------------------------------------------------

void WorldState::BuildPendingJoints() {
    for (std::size_t i = 0; i < joints.size(); ++i) {
        JointRecord& record = *joints[i];
        // A joint whose bodies are not ready stays dirty, so it is tried again at each step until
        // BuildJoint succeeds or gives up.
        if (record.dirty && !record.joint->IsDestroying()) {
            BuildJoint(record);
        }
    }
}

// Returns true once the constraint is in the world. False with `dirty` still set means wait and
// retry; a joint connected to its own body clears `dirty`, so the error is logged once and not at
// every step.
bool WorldState::BuildJoint(JointRecord& record) {
    Joint& joint = *record.joint;
    ReleaseJoint(record);
    const Rigidbody* own = joint.GetComponent<Rigidbody>();
    if (own == nullptr || own->record_ == nullptr || own->record_->owner != this ||
        own->record_->pending) {
        return false;  // waits for the body of its object
    }
    const Rigidbody* connected = joint.connectedBody.Get();
    if (connected == own) {
        Log::Error("{} on '{}' is connected to its own body", joint.type().name(), joint.name());
        record.dirty = false;
        return false;
    }
    if (connected != nullptr &&
        (connected->record_ == nullptr || connected->record_->owner != this ||
         connected->record_->pending)) {
        return false;  // waits for the connected body
    }
    // The frames hang on where the bodies are now.
    CatchUp(*own->record_);
    if (connected != nullptr) {
        CatchUp(*connected->record_);
    }
    const Transform& transform = joint.transform();
    const Vector3 anchor = transform.TransformPoint(joint.anchor);
    const Vector3 axis = DirectionOr(transform.TransformDirection(joint.axis), kRight);
    const auto* cone = dynamic_cast<const ConeTwistJoint*>(&joint);
    const Vector3 secondary = cone != nullptr ? transform.TransformDirection(cone->swingAxis) : kUp;
    // Bullet's hinge turns about its frame's Z; its cone twists about X.
    Quaternion frameRotation = FrameWithX(axis, secondary);
    if (cone == nullptr) {
        // A quarter turn about the frame's own Y brings its Z to where X was, so the hinge turns
        // about `axis`.
        frameRotation = frameRotation * AngleAxis(90.0f, kUp);
    }
    const btTransform frameWorld = ToBullet(anchor, frameRotation);
    btRigidBody& bodyA = *own->record_->body;
    // Bullet wants the frame relative to each body's centre of mass. Both frames come from the
    // same world rotation, so the pose at this moment is the joint's zero angle, from which limits
    // are measured.
    const btTransform inA = bodyA.getWorldTransform().inverse() * frameWorld;
    btTransform inB = frameWorld;
    btRigidBody* bodyB = nullptr;
    if (connected != nullptr) {
        bodyB = connected->record_->body.get();
        btTransform target = frameWorld;
        // Only the origin is replaced by the given anchor; the rotation stays shared. If the two
        // anchors are apart, the solver pulls the bodies together.
        if (!joint.autoConfigureConnectedAnchor) {
            target.setOrigin(
                ToBullet(connected->transform().TransformPoint(joint.connectedAnchor)));
        }
        inB = bodyB->getWorldTransform().inverse() * target;
    }
    std::unique_ptr<btTypedConstraint> constraint;
    if (cone != nullptr) {
        auto made = bodyB != nullptr
                        ? std::make_unique<btConeTwistConstraint>(bodyA, *bodyB, inA, inB)
                        : std::make_unique<btConeTwistConstraint>(bodyA, inA);
        made->setLimit(Radians(cone->swing1Limit), Radians(cone->swing2Limit),
                       Radians(cone->twistLimit));
        constraint = std::move(made);
    } else {
        auto made = bodyB != nullptr ? std::make_unique<btHingeConstraint>(bodyA, *bodyB, inA, inB)
                                     : std::make_unique<btHingeConstraint>(bodyA, inA);
        // Any joint that is not a cone is built as a hinge, but only a HingeJoint with useLimits
        // gets limits.
        const auto* hinge = dynamic_cast<const HingeJoint*>(&joint);
        if (hinge != nullptr && hinge->useLimits) {
            made->setLimit(Radians(hinge->minAngle), Radians(hinge->maxAngle));
        }
        constraint = std::move(made);
    }
    // The second argument turns off collisions between the linked bodies, hence the negation.
    world.addConstraint(constraint.get(), !joint.enableCollision);
    record.constraint = std::move(constraint);
    record.bodyA = own->record_;
    record.bodyB = connected != nullptr ? connected->record_ : nullptr;
    // These counts keep Dormant from skipping a body that a joint holds on to.
    ++record.bodyA->joints;
    if (record.bodyB != nullptr) {
        ++record.bodyB->joints;
    }
    if (record.bodyB != nullptr && !joint.enableCollision) {
        // The broadphase stops pairing the two, and forgets the pair it has.
        record.bodyA->joinedTo.push_back(record.bodyB);
        record.bodyB->joinedTo.push_back(record.bodyA);
        record.unpaired = true;
        UpdateFilterTraits(*record.bodyA);
        UpdateFilterTraits(*record.bodyB);
        btBroadphaseProxy* a = bodyA.getBroadphaseHandle();
        btBroadphaseProxy* b = bodyB->getBroadphaseHandle();
        // A body has no broadphase handle while it is out of the world, and then there is no pair
        // to remove.
        if (a != nullptr && b != nullptr) {
            world.getPairCache()->removeOverlappingPair(a, b, &dispatcher);
        }
    }
    record.dirty = false;
    // Sleeping bodies would not react to the new constraint until something else woke them.
    bodyA.activate(true);
    if (bodyB != nullptr) {
        bodyB->activate(true);
    }
    return true;
}

}  // namespace engine::physics_detail
