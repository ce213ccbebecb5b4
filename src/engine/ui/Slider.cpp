/*
 * The setters and the pointer handlers all end in Set, which constrains the value, moves the fill
 * and handle anchors and then reports the change. A pointer position becomes a fraction of the
 * area's length and enters through SetNormalizedValue. DriveLayout places the parts again during
 * layout, so a direction or value written straight into the fields shows as well.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Transform.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

float Slider::Constrain(float value) const {
    // std::clamp needs a low bound no greater than the high one, so a maximum below the minimum is
    // raised to it. NaN would pass through the clamp, hence the separate test.
    const float high = std::max(minValue_, maxValue_);
    float constrained = std::isnan(value) ? minValue_ : std::clamp(value, minValue_, high);
    if (wholeNumbers) {
        constrained = std::round(constrained);
    }
    return constrained;
}

float Slider::normalizedValue() const {
    const float range = maxValue_ - minValue_;
    return range > 0.0f ? (value() - minValue_) / range : 0.0f;
}

void Slider::SetMinValue(float minimum) {
    minValue_ = minimum;
    Set(value_, true);
}

void Slider::SetMaxValue(float maximum) {
    maxValue_ = maximum;
    Set(value_, true);
}

void Slider::SetValue(float value) {
    Set(value, true);
}

void Slider::SetNormalizedValue(float fraction) {
    Set(minValue_ + (maxValue_ - minValue_) * fraction, true);
}

void Slider::SetValueWithoutNotify(float value) {
    Set(value, false);
}

void Slider::Set(float value, bool notify) {
    const float before = value_;
    value_ = Constrain(value);
    // The parts move before the event, so a listener finds them in place.
    PlaceParts();
    if (notify && value_ != before) {
        valueChanged_.Invoke(value_);
    }
}

void Slider::PlaceParts() const {
    const int axis = Vertical() ? 1 : 0;
    const float t = normalizedValue();
    if (RectTransform* fill = fillRect.Get()) {
        // A quarter of the way along, the fill spans 0 to 0.25, or 0.75 to 1 when reversed. The
        // other axis keeps its anchors.
        fill->anchorMin[axis] = Reversed() ? 1.0f - t : 0.0f;
        fill->anchorMax[axis] = Reversed() ? 1.0f : t;
    }
    if (RectTransform* handle = handleRect.Get()) {
        const float at = Reversed() ? 1.0f - t : t;
        handle->anchorMin[axis] = at;
        handle->anchorMax[axis] = at;
    }
}

void Slider::DriveLayout(RectTransform&, const UiLayoutContext&) {
    PlaceParts();
}

void Slider::SetFromPointer(Vector2 screenPoint) {
    const RectTransform* part = fillRect.Get() != nullptr ? fillRect.Get() : handleRect.Get();
    const RectTransform* area = nullptr;
    if (part != nullptr && part->transform().parent() != nullptr) {
        area = part->transform().parent()->gameObject().GetComponent<RectTransform>();
    }
    if (area == nullptr) {
        area = GetComponent<RectTransform>();
    }
    if (area == nullptr) {
        return;
    }
    const int axis = Vertical() ? 1 : 0;
    const UiRect& rect = area->rect();
    const float length = rect.size()[axis];
    if (!(length > 0.0f)) {
        return;
    }
    // On an area 200 long whose minimum is -100, a local 50 gives (50 + 100) / 200 = 0.75, which a
    // reversed slider takes as 0.25.
    const float along = (area->ScreenToLocal(screenPoint)[axis] - rect.min()[axis]) / length;
    const float t = std::clamp(along, 0.0f, 1.0f);
    SetNormalizedValue(Reversed() ? 1.0f - t : t);
}

void Slider::OnPointerDown(const PointerEvent& event) {
    if (interactable && GroupsAllowInteraction(*this)) {
        SetFromPointer(event.position);
    }
}

void Slider::OnDrag(const PointerEvent& event) {
    if (interactable && GroupsAllowInteraction(*this)) {
        SetFromPointer(event.position);
    }
}

}  // namespace engine
