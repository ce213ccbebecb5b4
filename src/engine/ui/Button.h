// A control that reports clicks: a click (down and up over it) raises Clicked for code and the
// designer-wired onClick callbacks. It also tracks and reports whether it is pressed and whether
// the pointer is over it, for the animations of its look. While not interactable (itself, or a
// CanvasGroup above it) it raises nothing; the states are still tracked.
#pragma once

#include "engine/scene/Callbacks.h"
#include "engine/scene/Event.h"
#include "engine/scene/Reflection.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UiBehaviour.h"

namespace engine {

class Button : public UiBehaviour,
               public IPointerEnterHandler,
               public IPointerExitHandler,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler {
    DELVE_TYPE(Button)
public:
    bool interactable = true;
    Callbacks onClick;

    static void Reflect(TypeBuilder<Button>& type) {
        type.Field("interactable", &Button::interactable, true)
            .Field("onClick", &Button::onClick)
            .Operation("Click", &Button::Click)
            .Operation("SetInteractable", &Button::SetInteractable);
    }

    bool IsInteractable() const;
    void SetInteractable(bool value) { interactable = value; }
    bool isPressed() const { return pressed_; }
    bool isHovered() const { return hovered_; }

    // Clicks from code as from the pointer: nothing happens while not interactable.
    void Click();

    Event<>& Clicked() { return clicked_; }
    Event<>& PointerDown() { return pointerDown_; }
    Event<>& PointerUp() { return pointerUp_; }
    Event<>& PointerEnter() { return pointerEnter_; }
    Event<>& PointerExit() { return pointerExit_; }

    void OnPointerEnter(const PointerEvent& event) override;
    void OnPointerExit(const PointerEvent& event) override;
    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void OnPointerClick(const PointerEvent& event) override;

protected:
    void OnDisable() override;

private:
    Event<> clicked_;
    Event<> pointerDown_;
    Event<> pointerUp_;
    Event<> pointerEnter_;
    Event<> pointerExit_;
    bool pressed_ = false;
    bool hovered_ = false;
};

}  // namespace engine
