/*
 * Each operation builds a new state and pushes it onto the state machine found through the facade;
 * without a state machine the press does nothing.
 */
#include "core/_1_PushWinLoseState.h"

#include "core/CommonGameplayFacade.h"
#include "core/GameStateMachine.h"

namespace Velk::Core {

void _1_PushWinLoseState::PushWin() {
    if (GameStateMachine* machine = CommonGameplayFacade::_stateMachine()) {
        machine->Push(std::make_shared<WinState>(), false);
    }
}

void _1_PushWinLoseState::PushLose() {
    if (GameStateMachine* machine = CommonGameplayFacade::_stateMachine()) {
        machine->Push(std::make_shared<LoseState>(), false);
    }
}

}  // namespace Velk::Core
