// Switches scene objects on (or off) when the game runs, is won, is lost or finishes, each after a
// delay counted in real time, so slow motion and pauses do not hold the switch back. An object
// that is gone when its time comes is left alone.
#pragma once

#include <vector>

#include "core/GameStateMachineUser.h"

namespace Velk::Core {

class SetActivityOnGameState : public GameStateMachineUser {
    DELVE_TYPE(SetActivityOnGameState)
public:
    bool _toggleToActive = true;
    float _delay = 0.0f;
    std::vector<engine::Ref<engine::GameObject>> _onRunning;
    std::vector<engine::Ref<engine::GameObject>> _onWin;
    std::vector<engine::Ref<engine::GameObject>> _onLose;
    std::vector<engine::Ref<engine::GameObject>> _onGameFinish;

    static void Reflect(engine::TypeBuilder<SetActivityOnGameState>& type) {
        using S = SetActivityOnGameState;
        type.Base<GameStateMachineUser>()
            .Field("_toggleToActive", &S::_toggleToActive, true)
            .Field("_delay", &S::_delay, 0.0f)
            .Field("_onRunning", &S::_onRunning)
            .Field("_onWin", &S::_onWin)
            .Field("_onLose", &S::_onLose)
            .Field("_onGameFinish", &S::_onGameFinish);
    }

protected:
    void OnGameRun() override { Process(_onRunning); }
    void OnGameWin() override { Process(_onWin); }
    void OnGameLose() override { Process(_onLose); }
    void OnGameFinish() override { Process(_onGameFinish); }

private:
    void Process(const std::vector<engine::Ref<engine::GameObject>>& objects) const;
};

}  // namespace Velk::Core
