// Base of the UI's components, so that the layout pass can tell what each component of an object
// does for the UI with one cast and one virtual call. Components that take part in layout
// override the hooks; the others (buttons, ...) keep the role Other.
#pragma once

#include "engine/input/ScreenRect.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/UiRect.h"

namespace engine {

class RectTransform;
class Transform;

enum class UiRole : unsigned char { Other, Rect, Canvas, Group, Mask, Graphic, LayoutDriver };

// What a layout driver sees of the element's surroundings during the layout pass.
struct UiLayoutContext {
    // The parent's Transform and rect (its local units, relative to its pivot).
    const Transform* parentTransform = nullptr;
    UiRect parentRect;
    Vector2 screenSize{0.0f};
    ScreenRect safeArea;
};

class UiBehaviour : public Component {
public:
    virtual UiRole uiRole() const { return UiRole::Other; }
    // For LayoutDrivers: called before the object's rect is computed from its parent's, so the
    // driver can set the element's anchors and offsets (SafeArea) or its parts' (Slider).
    virtual void DriveLayout(RectTransform&, const UiLayoutContext&) {}
};

}  // namespace engine
