// GetComponentCached<T>: the T component of a game object, remembered per object for the life of
// the application. Entries are keyed by object handle and hold handles, so a destroyed object or
// component is never mistaken for a live one: TryGetComponentCached reports false for it.
#pragma once

#include <unordered_map>

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace Velk::Core {

class ComponentExtensions {
public:
    template <class T>
    static T* GetComponentCached(const engine::GameObject& object) {
        auto& map = Components<T>();
        if (const auto it = map.find(object.Handle()); it != map.end()) {
            return it->second.Get();
        }
        T* component = object.GetComponent<T>();
        if (component != nullptr) {
            map.emplace(object.Handle(), engine::Ref<T>(component));
        }
        return component;
    }
    template <class T>
    static T* GetComponentCached(const engine::Component& component) {
        return GetComponentCached<T>(component.gameObject());
    }
    template <class T, class From>
    static bool TryGetComponentCached(const From& from, T*& result) {
        result = GetComponentCached<T>(from);
        return result != nullptr;
    }

private:
    template <class T>
    static std::unordered_map<engine::ObjectHandle, engine::Ref<T>>& Components() {
        static std::unordered_map<engine::ObjectHandle, engine::Ref<T>> components;
        return components;
    }
};

}  // namespace Velk::Core
