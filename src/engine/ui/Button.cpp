/*
 * Turns pointer callbacks into hover and press state and, when IsInteractable agrees, into events.
 * The state is written before the event is raised, so a listener that asks isPressed or isHovered
 * sees the new value. Pointer clicks go through Click, which makes the check itself.
 */
#include "engine/ui/Button.h"

#include "engine/ui/CanvasGroup.h"

namespace engine {

bool Button::IsInteractable() const {
    return interactable && GroupsAllowInteraction(*this);
}

void Button::Click() {
    if (!IsInteractable()) {
        return;
    }
    clicked_.Invoke();
    onClick.Invoke();
}

void Button::OnPointerEnter(const PointerEvent&) {
    hovered_ = true;
    if (IsInteractable()) {
        pointerEnter_.Invoke();
    }
}

void Button::OnPointerExit(const PointerEvent&) {
    hovered_ = false;
    if (IsInteractable()) {
        pointerExit_.Invoke();
    }
}

void Button::OnPointerDown(const PointerEvent&) {
    pressed_ = true;
    if (IsInteractable()) {
        pointerDown_.Invoke();
    }
}

void Button::OnPointerUp(const PointerEvent&) {
    pressed_ = false;
    if (IsInteractable()) {
        pointerUp_.Invoke();
    }
}

void Button::OnPointerClick(const PointerEvent&) {
    Click();
}

// Resets both states without raising PointerUp or PointerExit.
void Button::OnDisable() {
    pressed_ = false;
    hovered_ = false;
}

}  // namespace engine
