// The direct children of a transform: listed, the last one, or all of them removed. Stateless; a
// null target, or a Ref whose object was destroyed, has no children.
#pragma once

#include <vector>

#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace Velk::Utilities {

class TransformSugar {
public:
    // A new list of the direct children, by sibling index; later changes to the hierarchy leave
    // it as it is.
    static std::vector<engine::Transform*> GetChildTransforms(
        engine::Ref<engine::Transform> target);
    // The last direct child, or null when there is none.
    static engine::Transform* GetLastChild(engine::Ref<engine::Transform> target);
    // Destroys every direct child (and so its subtree), first to last, from a list taken before
    // the first one goes. The engine frees destroyed objects at the end of the frame; so that the
    // children are gone at once for everything that asks, each is also detached to the scene's
    // root, which disables it now (its OnDisable runs here, its OnDestroy at the end of the
    // frame). From the call on the target has no children and no lookup finds them.
    static void ClearChildren(engine::Ref<engine::Transform> target);
};

}  // namespace Velk::Utilities
