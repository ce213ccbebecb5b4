/*
 * Supplies what a graphic inherits unless it overrides it: an empty texture and a hit test against
 * its whole rect.
 */
#include "engine/ui/Graphic.h"

#include "engine/ui/RectTransform.h"

namespace engine {

// A null cache is looked up again on each call, so a RectTransform added later is still found.
RectTransform* Graphic::rectTransform() const {
    RectTransform* cached = rectTransform_.Get();
    if (cached == nullptr) {
        cached = GetComponent<RectTransform>();
        rectTransform_ = cached;
    }
    return cached;
}

UiTexture Graphic::texture(UiSystem&) {
    return {};
}

bool Graphic::HitTest(Vector2 localPoint) const {
    const RectTransform* rect = rectTransform();
    return rect != nullptr && rect->rect().Contains(localPoint);
}

}  // namespace engine
