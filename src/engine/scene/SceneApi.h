// The scene operations game code calls without naming a scene: they act on the running scene of
// the SceneManager (or, for Instantiate under a parent, on the parent's scene).
#pragma once

#include <stdexcept>
#include <vector>

#include "engine/scene/Reflection.h"
#include "engine/scene/SceneManager.h"

namespace engine {

Scene& ActiveScene();

GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);
GameObject& Instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                        Transform* parent = nullptr);
void Destroy(Object& target, float delaySeconds = 0.0f);

// Copies the component's whole game object and returns the copy's matching component.
template <class T>
requires std::is_base_of_v<Component, T> T& Instantiate(const T& original,
                                                        Transform* parent = nullptr) {
    const auto& components = original.gameObject().components();
    std::size_t index = 0;
    while (components[index].get() != &original) {
        ++index;
    }
    GameObject& copy = Instantiate(original.gameObject(), parent);
    return static_cast<T&>(*copy.components()[index]);
}

template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    return ActiveScene().FindObjectOfType<T>(includeInactive);
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    return ActiveScene().FindObjectsOfType<T>(includeInactive);
}

}  // namespace engine
