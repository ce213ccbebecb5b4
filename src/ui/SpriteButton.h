// A VelkButton with a pressed look: while the pointer holds it, its face (and its text) sinks to
// where the shadow behind it sits and the shadow is hidden; on release both come back. The
// places are taken from the layout each time the button becomes active.
#pragma once

#include "engine/math/Math.h"
#include "engine/scene/Event.h"
#include "engine/scene/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/VelkButton.h"

namespace Velk::UI {

class SpriteButton : public VelkButton {
    DELVE_TYPE(SpriteButton)
public:
    engine::Ref<engine::RectTransform> foreground;
    engine::Ref<engine::RectTransform> background;
    engine::Ref<engine::Text> text;  // may be none
    engine::Vector3 releasePosition{0.0f};
    engine::Vector3 pressPosition{0.0f};
    engine::Ref<engine::RectTransform> textRect;

    static void Reflect(engine::TypeBuilder<SpriteButton>& type) {
        type.Base<VelkButton>()
            .Field("foreground", &SpriteButton::foreground)
            .Field("background", &SpriteButton::background)
            .Field("text", &SpriteButton::text)
            .Operation("SetPressed", &SpriteButton::SetPressed)
            .Operation("SetReleased", &SpriteButton::SetReleased);
    }

    void SetPressed();
    void SetReleased();

protected:
    // Fails when the foreground or the background is missing.
    void OnEnable() override;
    void OnDisable() override;

private:
    void MoveFace(engine::Vector3 position);

    engine::Subscription _pressSubscription;
    engine::Subscription _releaseSubscription;
};

}  // namespace Velk::UI
