// A debug helper for buttons: ends the level with a win or a lose on purpose.
#pragma once

#include "core/SmartScript.h"

namespace Velk::Core {

class _1_PushWinLoseState : public SmartScript {
    DELVE_TYPE(_1_PushWinLoseState)
public:
    void PushWin();
    void PushLose();

    static void Reflect(engine::TypeBuilder<_1_PushWinLoseState>& type) {
        type.Base<SmartScript>()
            .Operation("PushWin", &_1_PushWinLoseState::PushWin)
            .Operation("PushLose", &_1_PushWinLoseState::PushLose);
    }
};

}  // namespace Velk::Core
