// Shows the win window after a win and the lose window after a loss, each after the delay the UI
// settings give it, counted in real time. Both windows are hidden when the switcher becomes
// active; a window destroyed before its delay is over is left alone.
#pragma once

#include "core/GameStateMachineUser.h"
#include "engine/scene/Reflection.h"

namespace Velk::Core {

class GameFinishWindowsSwitcher : public GameStateMachineUser {
    DELVE_TYPE(GameFinishWindowsSwitcher)
public:
    engine::Ref<engine::GameObject> _winWindow;
    engine::Ref<engine::GameObject> _loseWindow;

    static void Reflect(engine::TypeBuilder<GameFinishWindowsSwitcher>& type) {
        type.Base<GameStateMachineUser>()
            .Field("_winWindow", &GameFinishWindowsSwitcher::_winWindow)
            .Field("_loseWindow", &GameFinishWindowsSwitcher::_loseWindow);
    }

protected:
    // Binds only the two window steps, none of the usual state callbacks.
    void OnEnable() override;

private:
    static void ShowAfter(const engine::Ref<engine::GameObject>& window, float delay);
};

}  // namespace Velk::Core
