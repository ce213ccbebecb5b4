// Clips everything under its object to its rect (the screen-aligned bounds of it): graphics are
// cut by the draw list's clip rect and the pointer only reaches them inside it.
#pragma once

#include "engine/scene/Reflection.h"
#include "engine/ui/UiBehaviour.h"

namespace engine {

class RectMask : public UiBehaviour {
    DELVE_TYPE(RectMask)
public:
    UiRole uiRole() const override { return UiRole::Mask; }
};

}  // namespace engine
