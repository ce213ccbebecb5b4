// The 2D layout of a UI object: its rect follows anchors in the parent's rect (anchorMin and
// anchorMax as fractions of it), a pivot and the anchored position of the pivot, and sizeDelta,
// what the rect is larger than the space between its anchors. The object's Transform stays its
// place in the hierarchy: layout writes the pivot's spot into the Transform's local x and y and
// leaves z, rotation and scale alone, and code that moves the Transform (tweens, world positions
// set in screen pixels) moves the anchored position with it. Laid out top-down by the UiSystem.
#pragma once

#include <array>

#include "engine/math/Math.h"
#include "engine/scene/Reflection.h"
#include "engine/ui/UiBehaviour.h"
#include "engine/ui/UiRect.h"

namespace engine {

class Transform;

class RectTransform : public UiBehaviour {
    DELVE_TYPE(RectTransform)
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 sizeDelta{100.0f, 100.0f};

    static void Reflect(TypeBuilder<RectTransform>& type) {
        type.Field("anchorMin", &RectTransform::anchorMin, Vector2{0.5f, 0.5f})
            .Field("anchorMax", &RectTransform::anchorMax, Vector2{0.5f, 0.5f})
            .Field("pivot", &RectTransform::pivot, Vector2{0.5f, 0.5f})
            .Field("anchoredPosition", &RectTransform::anchoredPosition_, Vector2{0.0f})
            .Field("sizeDelta", &RectTransform::sizeDelta, Vector2{100.0f, 100.0f});
    }

    UiRole uiRole() const override { return UiRole::Rect; }

    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(Vector2 position);
    // The corners of the rect relative to the anchors' corners.
    Vector2 offsetMin() const { return anchoredPosition() - sizeDelta * pivot; }
    Vector2 offsetMax() const { return anchoredPosition() + sizeDelta * (Vector2{1.0f} - pivot); }
    void SetOffsetMin(Vector2 offset);
    void SetOffsetMax(Vector2 offset);
    void SetAnchors(Vector2 min, Vector2 max) {
        anchorMin = min;
        anchorMax = max;
    }

    // In local units relative to the pivot, as of the last layout.
    const UiRect& rect() const { return rect_; }
    // The rect's corners in world space, which on a screen-space canvas is screen pixels:
    // bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> GetWorldCorners() const;
    // The smallest screen rect holding the world corners.
    UiRect ScreenBounds() const;
    Vector2 ScreenToLocal(Vector2 screenPoint) const;
    bool ContainsScreenPoint(Vector2 screenPoint) const {
        return rect_.Contains(ScreenToLocal(screenPoint));
    }

    // Computes the rect from the parent's (its local units, relative to its pivot) and places
    // the pivot; called by the layout pass.
    void Layout(const UiRect& parentRect);
    // A canvas sets its own rect to the whole screen in its units.
    void DriveAsCanvas(Vector2 size);

protected:
    void Awake() override;

private:
    Vector2 anchoredPosition_{0.0f};
    // Where the pivot sits with an anchored position of zero, in the parent's local units.
    Vector2 anchorReference_{0.0f};
    // The Transform's local position when this woke; moved since, code placed the object.
    Vector3 wokenLocalPosition_{0.0f};
    // The parent at the last layout: a new one means the object was moved under it by code.
    const Transform* laidOutParent_ = nullptr;
    bool placed_ = false;
    UiRect rect_{-50.0f, -50.0f, 100.0f, 100.0f};
};

}  // namespace engine
