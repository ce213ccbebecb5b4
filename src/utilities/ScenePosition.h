// The world position of one element of a collection of scene things: a transform, a component
// (its object's transform) or a Ref to either. A null or destroyed element is a broken
// precondition of the caller.
#pragma once

#include <type_traits>

#include "core/GameError.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace Velk::Utilities {

template <class T>
const engine::Transform& TransformOf(const T* element) {
    if (element == nullptr) {
        throw GameError("A null or destroyed object was given where a position is needed!");
    }
    if constexpr (std::is_base_of_v<engine::Transform, T>) {
        return *element;
    } else {
        static_assert(std::is_base_of_v<engine::Component, T>,
                      "positions come from transforms and components");
        return element->transform();
    }
}

template <class T>
const engine::Transform& TransformOf(const engine::Ref<T>& element) {
    return TransformOf(element.Get());
}

template <class Element>
engine::Vector3 PositionOf(const Element& element) {
    return TransformOf(element).position();
}

}  // namespace Velk::Utilities
