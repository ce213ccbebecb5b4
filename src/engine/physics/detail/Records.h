// What the physics world keeps for each collider, body and joint that has joined it. The world
// owns the records and their Bullet objects; a record lives from the moment its component joins
// the world until it leaves, and the component points at it meanwhile.
#pragma once

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletDynamics/ConstraintSolver/btTypedConstraint.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/math/Math.h"
#include "engine/physics/ColliderGeometry.h"
#include "engine/physics/detail/Primitives.h"

namespace engine {
class CharacterController;
class Collider;
class Joint;
class Rigidbody;
class Transform;
}  // namespace engine

namespace engine::physics_detail {

struct BodyRecord;
struct WorldState;

// Bullet objects carry one of these in their user index, the record in their user pointer.
enum ObjectKind : int { kColliderObject = 1, kBodyObject = 2 };

// What the broadphase's pair filter needs of an object, kept on the object itself (its second
// user index, and the id of its body in the third) so that the many pair tests of a step read
// nothing else.
enum FilterTrait : int {
    kHasShape = 1,
    kMoves = 2,  // a dynamic body, or part of one: contacts with it matter
    kTrigger = 4,
    kStatic = 8,
    kJointed = 16,  // its body is held by a joint whose bodies do not collide
};

struct ColliderRecord {
    WorldState* owner = nullptr;
    Collider* collider = nullptr;
    CharacterController* controller = nullptr;  // set when the collider is one
    std::uint32_t id = 0;
    std::size_t index = 0;  // in WorldState::colliders

    BodyRecord* body = nullptr;  // the body it belongs to; null for a standalone collider
    ColliderGeometry geometry;   // scaled, as the shape was built
    Primitive primitive;         // the same, for the exact measures
    std::unique_ptr<btCollisionShape> shape;  // null when the geometry makes no shape
    // Static colliders, triggers and controllers have an object of their own; solid colliders
    // of a body are children of its shape.
    std::unique_ptr<btCollisionObject> object;
    btTransform inBody = btTransform::getIdentity();  // shape pose in the body's mass frame
    // Pose of the collider's object relative to the body's object, to notice it moving.
    Vector3 relativePosition{0.0f};
    Quaternion relativeRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 scale{1.0f};
    Matrix4x4 lastWorld{0.0f};
    std::vector<const Transform*> ancestors;  // to notice it being moved in the hierarchy
    int layer = 0;
    bool trigger = false;
    bool pending = true;  // joined, not placed yet: placement waits for the next step or query
    std::vector<std::uint64_t> pairs;  // keys of the contacts it is part of
    // Its broadphase entry was made again before this step (dropping Bullet's contacts).
    std::uint64_t refilteredForStep = static_cast<std::uint64_t>(-1);
    // Whether its objects hold a PhysicsListener, cached against their component counts.
    std::size_t listenerCheckedCount = static_cast<std::size_t>(-1);
    bool hasListener = false;

    void SetGeometry(ColliderGeometry scaled) {
        geometry = std::move(scaled);
        primitive = PrimitiveOf(geometry);
    }
};

struct BodyRecord {
    WorldState* owner = nullptr;
    Rigidbody* rigidbody = nullptr;
    std::uint32_t id = 0;
    std::size_t index = 0;  // in WorldState::bodies

    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btCollisionShape> placeholder;  // the shape of a body without colliders
    std::vector<ColliderRecord*> solids;            // solid colliders that belong to it
    std::vector<ColliderRecord*> parts;             // those with a shape: compound child i
    std::vector<ColliderRecord*> triggers;
    Vector3 centerOfMass{0.0f};               // in the object's frame, without its scale
    btVector3 unitInertia{1.0f, 1.0f, 1.0f};  // principal inertia of the body at mass 1
    Matrix4x4 lastWorld{0.0f};
    Vector3 lastScale{1.0f};
    std::vector<const Transform*> ancestors;
    std::uint64_t reparentedOrRelayeredAt = 0;  // the SyncTransforms that saw it happen
    std::vector<const BodyRecord*> joinedTo;    // bodies held by a joint that does not collide
    int joints = 0;                             // joints made on it, as either body
    int layer = 0;
    bool pending = true;
    bool shapeDirty = false;
    bool wasAwake = true;  // awake after the last step: its final pose still needs writing
    bool hasMoveTarget = false;
    Vector3 movePosition{0.0f};
    Quaternion moveRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 velocityBeforeStep{0.0f};
    // Velocities averaged over the last moments (see UpdateRest): shaking averages out, real
    // motion does not.
    btVector3 meanVelocity{0.0f, 0.0f, 0.0f};
    btVector3 meanSpin{0.0f, 0.0f, 0.0f};
};

struct JointRecord {
    WorldState* owner = nullptr;
    Joint* joint = nullptr;
    std::size_t index = 0;
    std::unique_ptr<btTypedConstraint> constraint;
    BodyRecord* bodyA = nullptr;
    BodyRecord* bodyB = nullptr;
    bool unpaired = false;  // its bodies were told not to collide with each other
    bool dirty = true;      // to be made (again) at the next step
};

// Calls `each` with every collider an object of the world stands for, and the pose of the
// collider's shape: the collider of a collider's own object, or the parts of a body.
template <class Each>
void ForEachColliderOf(const btCollisionObject& object, Each&& each) {
    if (object.getUserIndex() == kColliderObject) {
        each(*static_cast<ColliderRecord*>(object.getUserPointer()), object.getWorldTransform());
    } else if (object.getUserIndex() == kBodyObject) {
        const auto& body = *static_cast<const BodyRecord*>(object.getUserPointer());
        for (ColliderRecord* part : body.parts) {
            each(*part, object.getWorldTransform() * part->inBody);
        }
    }
}

}  // namespace engine::physics_detail
