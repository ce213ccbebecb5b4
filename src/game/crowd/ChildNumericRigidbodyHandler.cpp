/*
 * Lets part of a stack of rigid bodies fall by switching them from kinematic to dynamic. Awake
 * freezes the bodies already listed, and SetNonKinematicCount later frees some of them.
 */
#include "game/crowd/ChildNumericRigidbodyHandler.h"

#include <algorithm>

#include "engine/scene/GameObject.h"

namespace Velk {

int ChildNumericRigidbodyHandler::ChildCount() const {
    return transform().childCount();
}

void ChildNumericRigidbodyHandler::Awake() {
    for (const engine::Ref<engine::Rigidbody>& body : _children) {
        if (body) {
            body->SetIsKinematic(true);
        }
    }
}

void ChildNumericRigidbodyHandler::SetNonKinematicCount(
    int value, const std::function<void(engine::Rigidbody&)>& predicate) {
    // Filled on first use, inactive children included; a body on this object itself is left out.
    if (_children.empty()) {
        for (engine::Rigidbody* body : GetComponentsInChildren<engine::Rigidbody>(true)) {
            if (&body->gameObject() != &gameObject()) {
                _children.emplace_back(body);
            }
        }
    }
    const int count = static_cast<int>(_children.size());
    const int released = std::clamp(value, 0, count);
    for (int i = 0; i < released; ++i) {
        // With 10 bodies and a count of 3 this visits 0, 1, 2, or 9, 8, 7 from the top.
        const engine::Ref<engine::Rigidbody>& entry = _children[_isFromTop ? count - 1 - i : i];
        engine::Rigidbody* body = entry.Get();
        if (body == nullptr) {
            continue;  // destroyed since it was listed
        }
        if (predicate) {
            predicate(*body);
        }
        if (body->isKinematic()) {
            body->SetIsKinematic(false);
        }
    }
}

}  // namespace Velk
