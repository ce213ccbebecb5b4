// Destroys its own object `_delay` seconds of game time after a win or a lose.
#pragma once

#include "core/GameStateMachineUser.h"

namespace Velk::Core {

class DestroyOnPostgame : public GameStateMachineUser {
    DELVE_TYPE(DestroyOnPostgame)
public:
    float _delay = 0.0f;

    static void Reflect(engine::TypeBuilder<DestroyOnPostgame>& type) {
        type.Base<GameStateMachineUser>().Field("_delay", &DestroyOnPostgame::_delay, 0.0f);
    }

protected:
    void OnGameWin() override { engine::Destroy(gameObject(), _delay); }
    void OnGameLose() override { engine::Destroy(gameObject(), _delay); }
};

}  // namespace Velk::Core
