/*
 * Handles a game object's active flag and the attaching of components, leaving their effects to
 * the scene. A changed flag or parent makes the scene refresh the active state, and a new
 * component gets its object, transform and type before the scene registers or activates it.
 */
#include "engine/scene/GameObject.h"

#include "engine/scene/Reflection.h"
#include "engine/scene/Scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name)
    : scene_(&scene), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) {
        return;
    }
    activeSelf_ = active;
    scene_->RefreshActiveState(*this);
}

Component& GameObject::AddComponent(const TypeInfo& type) {
    if (!type.isComponent()) {
        throw std::invalid_argument(type.name() + " is not a component type");
    }
    std::unique_ptr<Object> created = type.Create();
    // The isComponent check above is what makes this downcast valid.
    return Attach(std::unique_ptr<Component>(static_cast<Component*>(created.release())), type);
}

Component& GameObject::Attach(std::unique_ptr<Component> component, const TypeInfo& type) {
    component->gameObject_ = this;
    component->transform_ = &transform_;
    component->type_ = &type;
    Component& attached = *component;
    components_.push_back(std::move(component));
    scene_->Register(attached);
    // A component added to an object being destroyed is marked the same way and is not activated.
    if (destroying_) {
        attached.Set(Component::kDestroying, true);
    } else if (activeInHierarchy_) {
        scene_->ActivateComponent(attached);
    }
    return attached;
}

void GameObject::OnParentChanged() {
    scene_->RefreshActiveState(*this);
}

bool GameObject::ParentActive() const {
    const Transform* parent = transform_.parent();
    return parent == nullptr || parent->gameObject().activeInHierarchy_;
}

}  // namespace engine
