/*
 * Connects a component's virtual callbacks to the scene's state machine while it is enabled.
 * OnEnable looks up the machine, remembers it and subscribes; OnDisable asks that same machine to
 * drop the object's subscriptions.
 */
#include "core/GameStateMachineUser.h"

namespace Velk::Core {

GameStateMachine* GameStateMachineUser::Machine() {
    GameStateMachine* machine = CommonGameplayFacade::_stateMachine();
    _boundMachine = machine;
    return machine;
}

void GameStateMachineUser::OnEnable() {
    GameStateMachine* machine = Machine();
    // With no machine the component stays unsubscribed until it is enabled again.
    if (machine == nullptr) {
        return;
    }
    engine::GameObject* owner = &gameObject();
    machine->On<RunningState>([this] { OnGameRun(); }, owner, this);
    machine->On<PauseState>([this] { OnGamePause(); }, owner, this);
    machine->On<WinState>([this] { OnGameWin(); }, owner, this);
    machine->On<LoseState>([this] { OnGameLose(); }, owner, this);
    machine->On<SceneLoading>([this] { OnPostgame(); }, owner, this);
    // Subscribed after the separate win and lose callbacks, so within one component OnGameWin or
    // OnGameLose runs before OnGameFinish.
    machine->On<WinState, LoseState>([this] { OnGameFinish(); }, owner, this);
    machine->On<CustomStateA>([this] { OnCustomStateA(); }, owner, this);
    machine->On<CustomStateB>([this] { OnCustomStateB(); }, owner, this);
    machine->On<CustomStateC>([this] { OnCustomStateC(); }, owner, this);
}

void GameStateMachineUser::OnDisable() {
    if (GameStateMachine* machine = _boundMachine.Get()) {
        machine->RemoveSubscriber(&gameObject());
    }
}

}  // namespace Velk::Core
