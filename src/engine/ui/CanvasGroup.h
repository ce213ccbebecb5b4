// Settings shared by an object and everything under it: an alpha multiplied into every graphic
// below (and multiplied down through nested groups), whether those graphics catch the pointer,
// and whether the controls below may be used. `ignoreParentGroups` starts afresh at this group.
#pragma once

#include "engine/scene/Reflection.h"
#include "engine/ui/UiBehaviour.h"

namespace engine {

class CanvasGroup : public UiBehaviour {
    DELVE_TYPE(CanvasGroup)
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    static void Reflect(TypeBuilder<CanvasGroup>& type) {
        type.Field("alpha", &CanvasGroup::alpha, 1.0f)
            .Field("interactable", &CanvasGroup::interactable, true)
            .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts, true)
            .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups, false);
    }

    UiRole uiRole() const override { return UiRole::Group; }
};

// Whether the controls on `component`'s object may be used: every enabled group from there up
// (to the first that ignores its parents) allows it.
bool GroupsAllowInteraction(const Component& component);

}  // namespace engine
