/*
 * Start launches a routine that waits, then looks up the state machine and pushes a WinState if
 * there is one.
 */
#include "core/Testing_PushWin.h"

namespace Velk::Core {

void Testing_PushWin::Start() { StartRoutine(WinAfterASecond()); }

engine::Routine Testing_PushWin::WinAfterASecond() {
    co_await engine::WaitForSeconds{1.0f};
    if (GameStateMachine* machine = CommonGameplayFacade::_stateMachine()) {
        machine->Push(std::make_shared<WinState>(), false);
    }
}

}  // namespace Velk::Core
