/*
 * Reads the two places from the layout on enabling, then moves the face and the text between them
 * as the button's pointer-down and pointer-up events arrive. Both subscriptions last from OnEnable
 * to OnDisable, while SetPressed and SetReleased can also be called directly.
 */
#include "ui/SpriteButton.h"

#include <fmt/format.h>

#include "core/GameError.h"
#include "engine/scene/GameObject.h"

namespace Velk::UI {

void SpriteButton::OnEnable() {
    // Checked before anything else because the lines below dereference both, and so that a failing
    // button subscribes to nothing.
    if (!foreground || !background) {
        throw GameError(
            fmt::format("SpriteButton '{}' needs its foreground and background", name()));
    }
    releasePosition = engine::Vector3(foreground->anchoredPosition(), 0.0f);
    pressPosition = engine::Vector3(background->anchoredPosition(), 0.0f);
    // The text is optional; without it textRect is empty and MoveFace moves the face alone.
    textRect = text ? engine::Ref<engine::RectTransform>(text->rectTransform()) : nullptr;
    _pressSubscription = PointerDown().Subscribe([this] { SetPressed(); });
    _releaseSubscription = PointerUp().Subscribe([this] { SetReleased(); });
}

void SpriteButton::OnDisable() {
    _pressSubscription.Reset();
    _releaseSubscription.Reset();
}

void SpriteButton::SetPressed() {
    MoveFace(pressPosition);
    // The references are looked up again at each press and release, so a shadow removed since
    // enabling is skipped.
    if (engine::RectTransform* shadow = background.Get()) {
        shadow->gameObject().SetActive(false);
    }
}

void SpriteButton::SetReleased() {
    MoveFace(releasePosition);
    if (engine::RectTransform* shadow = background.Get()) {
        shadow->gameObject().SetActive(true);
    }
}

// Face and text receive the same anchored position, so they line up only if both are anchored
// alike.
void SpriteButton::MoveFace(engine::Vector3 position) {
    const engine::Vector2 place(position.x, position.y);
    if (engine::RectTransform* face = foreground.Get()) {
        face->SetAnchoredPosition(place);
    }
    if (engine::RectTransform* label = textRect.Get()) {
        label->SetAnchoredPosition(place);
    }
}

}  // namespace Velk::UI
