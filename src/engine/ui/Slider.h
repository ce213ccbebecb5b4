// A value between a minimum and a maximum shown as a fill and a handle: the fill rect's anchors
// stretch from the start to the value, the handle rect's sit at the value. Pressing or dragging
// the pointer over the fill and handle's area (the fill's or handle's parent; the slider's own
// rect without one) sets the value under the pointer. ValueChanged reports every change.
#pragma once

#include <cstdint>

#include "engine/scene/Event.h"
#include "engine/scene/Reflection.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBehaviour.h"

namespace engine {

enum class SliderDirection : std::uint8_t {
    LeftToRight = 0,
    RightToLeft = 1,
    BottomToTop = 2,
    TopToBottom = 3,
};

class Slider : public UiBehaviour, public IPointerDownHandler, public IDragHandler {
    DELVE_TYPE(Slider)
public:
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    SliderDirection direction = SliderDirection::LeftToRight;
    bool wholeNumbers = false;
    bool interactable = true;

    static void Reflect(TypeBuilder<Slider>& type) {
        type.Field("fillRect", &Slider::fillRect)
            .Field("handleRect", &Slider::handleRect)
            .Field("direction", &Slider::direction, SliderDirection::LeftToRight)
            .Field("minValue", &Slider::minValue_, 0.0f)
            .Field("maxValue", &Slider::maxValue_, 1.0f)
            .Field("wholeNumbers", &Slider::wholeNumbers, false)
            .Field("value", &Slider::value_, 0.0f)
            .Field("interactable", &Slider::interactable, true)
            .Operation("SetValue", &Slider::SetValue);
    }

    UiRole uiRole() const override { return UiRole::LayoutDriver; }

    float minValue() const { return minValue_; }
    float maxValue() const { return maxValue_; }
    // Within the range (and whole when asked), whatever content or code stored.
    float value() const { return Constrain(value_); }
    // 0 at the minimum, 1 at the maximum; 0 for an empty range.
    float normalizedValue() const;
    // The range keeps the value inside it; a maximum below the minimum is the minimum.
    void SetMinValue(float minimum);
    void SetMaxValue(float maximum);
    void SetValue(float value);
    void SetNormalizedValue(float fraction);
    void SetValueWithoutNotify(float value);

    Event<float>& ValueChanged() { return valueChanged_; }

    void OnPointerDown(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void DriveLayout(RectTransform& rect, const UiLayoutContext& context) override;

private:
    float Constrain(float value) const;
    void Set(float value, bool notify);
    void SetFromPointer(Vector2 screenPoint);
    void PlaceParts() const;
    bool Vertical() const {
        return direction == SliderDirection::BottomToTop ||
               direction == SliderDirection::TopToBottom;
    }
    bool Reversed() const {
        return direction == SliderDirection::RightToLeft ||
               direction == SliderDirection::TopToBottom;
    }

    float minValue_ = 0.0f;
    float maxValue_ = 1.0f;
    float value_ = 0.0f;
    Event<float> valueChanged_;
};

}  // namespace engine
