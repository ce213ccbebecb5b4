/*
 * Ties the click subscription to the listener's active time: enabling finds the button and
 * subscribes, disabling unsubscribes.
 */
#include "ui/VelkButtonListener.h"

#include <fmt/format.h>

#include "core/GameError.h"
#include "engine/scene/GameObject.h"

namespace Velk::UI {

void VelkButtonListener::OnEnable() {
    VelkButton* button = GetComponent<VelkButton>();
    if (button == nullptr) {
        throw GameError(fmt::format("{} needs a VelkButton on its object '{}'", type().name(),
                                    gameObject().name()));
    }
    _button = engine::Ref<VelkButton>(button);
    _clickSubscription = button->Clicked().Subscribe([this] { OnClick(); });
}

// Only the subscription goes; _button is kept, so Button() still answers while the listener is
// inactive.
void VelkButtonListener::OnDisable() {
    _clickSubscription.Reset();
}

}  // namespace Velk::UI
