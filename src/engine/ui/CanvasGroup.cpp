/*
 * Decides whether a control may be used by climbing from its own object towards the root, ending
 * at the first enabled group that forbids it.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/scene/GameObject.h"

namespace engine {

bool GroupsAllowInteraction(const Component& component) {
    for (const Transform* t = &component.transform(); t != nullptr; t = t->parent()) {
        bool stop = false;
        for (const auto& part : t->gameObject().components()) {
            const auto* group = dynamic_cast<const CanvasGroup*>(part.get());
            if (group == nullptr || !group->isActiveAndEnabled()) {
                continue;
            }
            if (!group->interactable) {
                return false;
            }
            // Acted on after the inner loop, so the object's other groups can still forbid
            // interaction.
            stop = stop || group->ignoreParentGroups;
        }
        if (stop) {
            break;
        }
    }
    return true;
}

}  // namespace engine
