// An object of a scene: a name, a layer, an active flag, a Transform and the components attached
// to it. Its Scene owns it; it owns its Transform and components. Created through Scene or
// Instantiate, removed by Destroy at the end of the frame.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

namespace engine {

class Scene;
class TypeInfo;

// Layers are numbered 0..31: each is one bit of a 32-bit mask.
inline constexpr int kLayerCount = 32;

class GameObject final : public Object {
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }
    Scene& scene() const { return *scene_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Activating runs Awake (first time) and OnEnable on the subtree's components, deactivating
    // runs OnDisable and stops their routines, as soon as the call is made.
    void SetActive(bool active);
    // Marked by Destroy: no more calls reach it; it is removed at the end of the frame.
    bool IsDestroying() const { return destroying_; }

    // Defined in Reflection.h, which knows how to build a component with its field defaults.
    template <class T>
    T& AddComponent();
    Component& AddComponent(const TypeInfo& type);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // These search this object first, then its children depth first (or its parents upwards);
    // inactive objects are skipped unless asked for.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInParent(bool includeInactive = false) const;

private:
    friend class Transform;
    friend class Scene;

    Component& Attach(std::unique_ptr<Component> component, const TypeInfo& type);
    void OnParentChanged();
    bool ParentActive() const;

    template <class T, class Visit>
    static bool VisitDown(const GameObject& object, bool includeInactive, Visit&& visit);

    Scene* scene_;
    std::string name_;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroying_ = false;
    bool freed_ = false;          // taken down this frame; freed when the frame's destruction ends
    std::size_t sceneIndex_ = 0;  // place in the scene's list of objects
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& component : components_) {
        if (auto* match = dynamic_cast<T*>(component.get())) {
            return match;
        }
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> found;
    for (const auto& component : components_) {
        if (auto* match = dynamic_cast<T*>(component.get())) {
            found.push_back(match);
        }
    }
    return found;
}

// Calls visit(T&) for matches, depth first; stops when visit returns true.
template <class T, class Visit>
bool GameObject::VisitDown(const GameObject& object, bool includeInactive, Visit&& visit) {
    if (!includeInactive && !object.activeSelf_) {
        return false;
    }
    for (const auto& component : object.components_) {
        if (auto* match = dynamic_cast<T*>(component.get())) {
            if (visit(*match)) {
                return true;
            }
        }
    }
    for (const Transform* child : object.transform_.children()) {
        if (VisitDown<T>(child->gameObject(), includeInactive, visit)) {
            return true;
        }
    }
    return false;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    VisitDown<T>(*this, includeInactive, [&](T& match) {
        found = &match;
        return true;
    });
    return found;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> found;
    VisitDown<T>(*this, includeInactive, [&](T& match) {
        found.push_back(&match);
        return false;
    });
    return found;
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const Transform* t = &transform_; t != nullptr; t = t->parent()) {
        const GameObject& object = t->gameObject();
        if (includeInactive || object.activeSelf_) {
            if (T* match = object.GetComponent<T>()) {
                return match;
            }
        }
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInParent(bool includeInactive) const {
    std::vector<T*> found;
    for (const Transform* t = &transform_; t != nullptr; t = t->parent()) {
        const GameObject& object = t->gameObject();
        if (includeInactive || object.activeSelf_) {
            for (T* match : object.GetComponents<T>()) {
                found.push_back(match);
            }
        }
    }
    return found;
}

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return gameObject_->GetComponentInParent<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponents() const {
    return gameObject_->GetComponents<T>();
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_->GetComponentsInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInParent(bool includeInactive) const {
    return gameObject_->GetComponentsInParent<T>(includeInactive);
}

}  // namespace engine
