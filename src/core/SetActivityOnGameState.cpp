/*
 * Schedules one delayed activity switch for each valid object in the list matching the entered
 * state.
 */
#include "core/SetActivityOnGameState.h"

#include "engine/tween/Tweens.h"

namespace Velk::Core {

void SetActivityOnGameState::Process(
    const std::vector<engine::Ref<engine::GameObject>>& objects) const {
    const bool active = _toggleToActive;
    for (const engine::Ref<engine::GameObject>& entry : objects) {
        if (!entry.IsValid()) {
            continue;
        }
        // Captures the handle and flag by value, not this component, so the call does not depend
        // on its lifetime.
        engine::Tweens::Instance().DelayedCall(_delay, [entry, active] {
            if (engine::GameObject* object = entry.Get()) {
                object->SetActive(active);
            }
        });
    }
}

}  // namespace Velk::Core
