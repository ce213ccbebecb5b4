// Base of the joints that hold a Rigidbody (on the joint's object) to `connectedBody`, or to a
// fixed point of the world when that is null. The joint is made from the poses the two bodies
// have when it first joins the world: `anchor` (object space) is where they are held together,
// and `axis` (object space) is the joint's main axis. Joined bodies do not collide with each
// other unless `enableCollision` is set.
#pragma once

#include "engine/math/Math.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"
#include "engine/scene/Reflection.h"

namespace engine {

class PhysicsWorld;

namespace physics_detail {
struct JointRecord;
struct WorldState;
}  // namespace physics_detail

class Joint : public Component {
    DELVE_TYPE(Joint)
public:
    Ref<Rigidbody> connectedBody;
    Vector3 anchor{0.0f};
    Vector3 axis{1.0f, 0.0f, 0.0f};
    // When false, `connectedAnchor` (in the connected body's object space) is used instead of
    // the connected body's point that lies at `anchor` when the joint is made.
    bool autoConfigureConnectedAnchor = true;
    Vector3 connectedAnchor{0.0f};
    bool enableCollision = false;

    // The joint's settings changed: it is made again at the next step.
    void Rebuild();
    bool IsInWorld() const;

    static void Reflect(TypeBuilder<Joint>& type) {
        type.Field("connectedBody", &Joint::connectedBody)
            .Field("anchor", &Joint::anchor, Vector3(0.0f))
            .Field("axis", &Joint::axis, Vector3(1.0f, 0.0f, 0.0f))
            .Field("autoConfigureConnectedAnchor", &Joint::autoConfigureConnectedAnchor, true)
            .Field("connectedAnchor", &Joint::connectedAnchor, Vector3(0.0f))
            .Field("enableCollision", &Joint::enableCollision, false);
    }

protected:
    Joint() = default;  // only hinges and cone twists are made
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend struct physics_detail::WorldState;
    physics_detail::JointRecord* record_ = nullptr;
};

}  // namespace engine
