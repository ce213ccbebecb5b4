// Overrides the win and lose callbacks with empty bodies: the base for reactions to the end.
#pragma once

#include "core/GameStateMachineUser.h"

namespace Velk::Core {

class ListenWinLoseStates : public GameStateMachineUser {
    DELVE_TYPE(ListenWinLoseStates)
public:
    static void Reflect(engine::TypeBuilder<ListenWinLoseStates>& type) {
        type.Base<GameStateMachineUser>();
    }

protected:
    void OnGameWin() override {}
    void OnGameLose() override {}
};

}  // namespace Velk::Core
