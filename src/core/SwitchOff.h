// Deactivates its own object at once when the callback `_on` names runs.
#pragma once

#include "core/GameStateMachineUser.h"

namespace Velk::Core {

// The four state callbacks each pass their own state to SwitchOffOn, which deactivates the object
// only when that state equals `_on`. The other three callbacks then do nothing. Nothing here
// activates the object again, so that is left to other code.
class SwitchOff : public GameStateMachineUser {
    DELVE_TYPE(SwitchOff)
public:
    enum class GameState { Running = 0, Win = 1, Lose = 2, GameFinish = 3 };

    GameState _on = GameState::Running;

    static void Reflect(engine::TypeBuilder<SwitchOff>& type) {
        type.Base<GameStateMachineUser>().Field("_on", &SwitchOff::_on, GameState::Running);
    }

protected:
    void OnGameRun() override { SwitchOffOn(GameState::Running); }
    void OnGameWin() override { SwitchOffOn(GameState::Win); }
    void OnGameLose() override { SwitchOffOn(GameState::Lose); }
    void OnGameFinish() override { SwitchOffOn(GameState::GameFinish); }

private:
    void SwitchOffOn(GameState state) {
        if (_on == state) {
            gameObject().SetActive(false);
        }
    }
};

}  // namespace Velk::Core
