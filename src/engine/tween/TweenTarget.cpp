/*
 * Sorts an object by its dynamic type once, at construction, and keeps only that kind and a
 * handle. Each liveness check resolves the handle afresh, then uses the kind to pick whose
 * destroying flag to ask.
 */
#include "engine/tween/TweenTarget.h"

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

TweenTarget::TweenTarget(const Object& object) : handle_(object.Handle()) {
    // The first match wins, so a Transform is never recorded as a plain Component, even if it
    // would pass that cast too.
    if (dynamic_cast<const GameObject*>(&object) != nullptr) {
        kind_ = Kind::GameObject;
    } else if (dynamic_cast<const Transform*>(&object) != nullptr) {
        kind_ = Kind::Transform;
    } else if (dynamic_cast<const Component*>(&object) != nullptr) {
        kind_ = Kind::Component;
    } else {
        kind_ = Kind::Other;
    }
}

bool TweenTarget::IsAlive() const {
    if (kind_ == Kind::None) {
        return true;
    }
    Object* object = Object::Resolve(handle_);
    if (object == nullptr) {
        return false;
    }
    switch (kind_) {
        case Kind::GameObject:
            return !static_cast<GameObject*>(object)->IsDestroying();
        case Kind::Transform:
            return !static_cast<Transform*>(object)->gameObject().IsDestroying();
        case Kind::Component:
            return !static_cast<Component*>(object)->IsDestroying();
        case Kind::None:
        case Kind::Other:
            break;
    }
    return true;
}

}  // namespace engine
