// Base of everything the UI draws: a colour, whether it catches the pointer, and the triangles it
// produces in its RectTransform's local units each frame. A graphic without a RectTransform on
// its object has no rect and is neither drawn nor hit.
#pragma once

#include "engine/math/Math.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Reflection.h"
#include "engine/ui/UiBehaviour.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiGeometry.h"

namespace engine {

class RectTransform;
class UiSystem;

// What a graphic may need while it builds its triangles.
struct UiPopulateContext {
    UiSystem& ui;
    // Screen pixels per local unit of the canvas (text is rasterised at this size).
    float pixelsPerUnit = 1.0f;
};

class Graphic : public UiBehaviour {
    DELVE_TYPE(Graphic)
public:
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    bool raycastTarget = true;

    static void Reflect(TypeBuilder<Graphic>& type) {
        type.Field("color", &Graphic::color, Color{1.0f, 1.0f, 1.0f, 1.0f})
            .Field("raycastTarget", &Graphic::raycastTarget, true);
    }

    UiRole uiRole() const override { return UiRole::Graphic; }

    void SetAlpha(float alpha) { color.a = alpha; }
    RectTransform* rectTransform() const;

    virtual UiTexture texture(UiSystem& ui);
    virtual void Populate(UiGeometry& out, UiPopulateContext& context) = 0;
    // Whether a point in local units hits what this graphic shows; by default its rect.
    virtual bool HitTest(Vector2 localPoint) const;

private:
    mutable Ref<RectTransform> rectTransform_;
};

}  // namespace engine
