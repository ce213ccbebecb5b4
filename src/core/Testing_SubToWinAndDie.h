// A test helper: on a win it names its object in the log and lifts it five units over a second.
#pragma once

#include "core/GameStateMachineUser.h"

namespace Velk::Core {

class Testing_SubToWinAndDie : public GameStateMachineUser {
    DELVE_TYPE(Testing_SubToWinAndDie)
public:
    static void Reflect(engine::TypeBuilder<Testing_SubToWinAndDie>& type) {
        type.Base<GameStateMachineUser>();
    }

protected:
    void OnGameWin() override;
};

}  // namespace Velk::Core
