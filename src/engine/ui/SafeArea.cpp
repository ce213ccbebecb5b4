/*
 * Turns the screen's safe rectangle into anchors: two opposite corners go through the parent's
 * Transform into its local space and become fractions of its rect. Size and position are then
 * zeroed, so the anchors alone decide the rect.
 */
#include "engine/ui/SafeArea.h"

#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void SafeArea::DriveLayout(RectTransform& rect, const UiLayoutContext& context) {
    const UiRect& parent = context.parentRect;
    // Also leaves on not-a-number sizes, before toAnchor divides by them.
    if (context.parentTransform == nullptr || !(parent.width > 0.0f) || !(parent.height > 0.0f)) {
        return;
    }
    const ScreenRect& safe = context.safeArea;
    const auto toAnchor = [&](float x, float y) {
        const Vector2 local{context.parentTransform->InverseTransformPoint({x, y, 0.0f})};
        // In a parent from -200 to 200, a local x of -160 becomes 0.1.
        return (local - parent.min()) / parent.size();
    };
    const Vector2 low = toAnchor(safe.x, safe.y);
    const Vector2 high = toAnchor(safe.xMax(), safe.yMax());
    // Sorted per axis, because a flipped or turned parent can swap the two corners.
    rect.SetAnchors(glm::min(low, high), glm::max(low, high));
    rect.sizeDelta = Vector2{0.0f};
    if (rect.anchoredPosition() != Vector2{0.0f}) {
        rect.SetAnchoredPosition(Vector2{0.0f});
    }
}

}  // namespace engine
