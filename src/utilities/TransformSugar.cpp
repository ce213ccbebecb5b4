/*
 * Reads and empties the direct children of a transform. Each call resolves its Ref first, so a
 * target that is gone yields an empty list or null instead of an error.
 */
#include "utilities/TransformSugar.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/SceneApi.h"

namespace Velk::Utilities {

std::vector<engine::Transform*> TransformSugar::GetChildTransforms(
    engine::Ref<engine::Transform> target) {
    const engine::Transform* transform = target.Get();
    return transform != nullptr ? transform->children() : std::vector<engine::Transform*>{};
}

engine::Transform* TransformSugar::GetLastChild(engine::Ref<engine::Transform> target) {
    const engine::Transform* transform = target.Get();
    // The count is checked because back() on an empty vector is undefined.
    if (transform == nullptr || transform->childCount() == 0) {
        return nullptr;
    }
    return transform->children().back();
}

void TransformSugar::ClearChildren(engine::Ref<engine::Transform> target) {
    // Detaching changes the hierarchy during the loop, so it walks the separate list.
    for (engine::Transform* child : GetChildTransforms(target)) {
        engine::GameObject& object = child->gameObject();
        engine::Destroy(object);
        child->SetParent(nullptr, true);
    }
}

}  // namespace Velk::Utilities
