/*
 * Turns the engine's pointer callbacks into the button's own events, ignoring them while the
 * button is not interactive, and shows that state through the alpha of the graphics in its
 * hierarchy.
 */
#include "ui/VelkButton.h"

#include "engine/ui/Graphic.h"

namespace Velk::UI {

// Needed for a button that starts switched off: SetIsInteractive(false) would return early for it
// and never apply the dimmed look.
void VelkButton::Awake() {
    if (!_isInteractive) {
        ApplyAlpha(_disabledAlpha);
    }
}

void VelkButton::SetIsInteractive(bool value) {
    if (value == _isInteractive) {
        return;
    }
    _isInteractive = value;
    // Switching on sets every graphic found to an alpha of 1, whatever it had before.
    ApplyAlpha(value ? 1.0f : _disabledAlpha);
}

void VelkButton::ApplyAlpha(float alpha) {
    for (engine::Graphic* graphic : GetComponentsInChildren<engine::Graphic>()) {
        graphic->SetAlpha(alpha);
    }
}

// Subscribers of the event run before the callbacks. Interactivity is checked by the callers only,
// so the callbacks still run when a subscriber switches the button off.
void VelkButton::Raise(const engine::Event<>& event, const engine::Callbacks& callbacks) const {
    event.Invoke();
    callbacks.Invoke();
}

void VelkButton::OnPointerClick(const engine::PointerEvent&) {
    // With _clickIsPointerDown set, the press has already raised the click; raising it here too
    // would count one tap twice.
    if (_isInteractive && !_clickIsPointerDown) {
        Raise(clicked_, clickedCallbacks);
    }
}

void VelkButton::OnPointerDown(const engine::PointerEvent&) {
    if (!_isInteractive) {
        return;
    }
    Raise(pointerDown_, pointerDownCallbacks);
    // A handler of the press may have switched the button off; the click then does not follow.
    if (_clickIsPointerDown && _isInteractive) {
        Raise(clicked_, clickedCallbacks);
    }
}

void VelkButton::OnPointerUp(const engine::PointerEvent&) {
    if (_isInteractive) {
        Raise(pointerUp_, pointerUpCallbacks);
    }
}

void VelkButton::OnPointerEnter(const engine::PointerEvent&) {
    if (_isInteractive) {
        Raise(mouseEnter_, mouseEnterCallbacks);
    }
}

void VelkButton::OnPointerExit(const engine::PointerEvent&) {
    if (_isInteractive) {
        Raise(mouseExit_, mouseExitCallbacks);
    }
}

}  // namespace Velk::UI
