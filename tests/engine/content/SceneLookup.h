// Finds objects of a scene by a path of names ("World/Arm/Hand"): the first name is a root, the
// rest are children. Missing objects throw, which fails the test that asked.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/scene/Reflection.h"
#include "engine/scene/Scene.h"

namespace engine::testing {

inline GameObject& ObjectAt(const Scene& scene, std::string_view path) {
    const std::size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (GameObject* root : scene.GetRootGameObjects()) {
        if (root->name() != rootName) {
            continue;
        }
        if (slash == std::string_view::npos) {
            return *root;
        }
        if (Transform* child = root->transform().Find(path.substr(slash + 1))) {
            return child->gameObject();
        }
    }
    throw std::runtime_error("no object at " + std::string(path) + " in " + scene.name());
}

template <class T>
T& ComponentAt(const Scene& scene, std::string_view path) {
    T* component = ObjectAt(scene, path).GetComponent<T>();
    if (component == nullptr) {
        throw std::runtime_error("no " + std::string(T::kTypeName) + " on " + std::string(path));
    }
    return *component;
}

}  // namespace engine::testing
