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
#include <vector>

#include "engine/math/Math.h"
#include "engine/physics/ColliderGeometry.h"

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

struct ColliderRecord {
    WorldState* owner = nullptr;
    Collider* collider = nullptr;
    CharacterController* controller = nullptr;  // set when the collider is one
    std::uint32_t id = 0;
    std::size_t index = 0;  // in WorldState::colliders

    BodyRecord* body = nullptr;  // the body it belongs to; null for a standalone collider
    ColliderGeometry geometry;   // scaled, as the shape was built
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
    // Whether its objects hold a PhysicsListener, cached against their component counts.
    std::size_t listenerCheckedCount = static_cast<std::size_t>(-1);
    bool hasListener = false;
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
    std::vector<const BodyRecord*> joinedTo;  // bodies held by a joint that does not collide
    int layer = 0;
    bool pending = true;
    bool shapeDirty = false;
    bool wasAwake = true;  // awake after the last step: its final pose still needs writing
    bool hasMoveTarget = false;
    Vector3 movePosition{0.0f};
    Quaternion moveRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 velocityBeforeStep{0.0f};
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

}  // namespace engine::physics_detail
