// A test helper: wins the level one second of game time after the scene starts.
#pragma once

#include "core/GameStateMachineUser.h"

namespace Velk::Core {

class Testing_PushWin : public GameStateMachineUser {
    DELVE_TYPE(Testing_PushWin)
public:
    static void Reflect(engine::TypeBuilder<Testing_PushWin>& type) {
        type.Base<GameStateMachineUser>();
    }

protected:
    void Start() override;

private:
    engine::Routine WinAfterASecond();
};

}  // namespace Velk::Core
