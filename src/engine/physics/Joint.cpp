/*
 * Adds the joint to the physics world when enabled and removes it through its record when
 * disabled. Rebuild only marks the record dirty.
 */
#include "engine/physics/Joint.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/WorldState.h"

namespace engine {

void Joint::Rebuild() {
    if (record_ != nullptr) {
        record_->dirty = true;
    }
}

bool Joint::IsInWorld() const {
    // A joint can have a record and still have no constraint.
    return record_ != nullptr && record_->constraint != nullptr;
}

void Joint::OnEnable() {
    if (PhysicsWorld::HasInstance()) {
        PhysicsWorld::Instance().Add(*this);
    }
}

void Joint::OnDisable() {
    if (record_ != nullptr) {
        record_->owner->RemoveJoint(*record_);
    }
}

}  // namespace engine
