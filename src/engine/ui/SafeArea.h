// Fits its object's rect to the part of the screen that notches and rounded corners leave free
// (Screen::safeArea; on the desktop the whole window, unless the Screen simulates insets). Its
// anchors are set to the safe area as seen in the parent's rect, with no offsets, at every layout.
#pragma once

#include "engine/scene/Reflection.h"
#include "engine/ui/UiBehaviour.h"

namespace engine {

class SafeArea : public UiBehaviour {
    DELVE_TYPE(SafeArea)
public:
    UiRole uiRole() const override { return UiRole::LayoutDriver; }
    void DriveLayout(RectTransform& rect, const UiLayoutContext& context) override;
};

}  // namespace engine
