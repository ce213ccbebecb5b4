// The tap-to-start hint: shown before the run, it starts the game (pushes the running state) and
// removes itself as soon as the player holds any key or the pointer down.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Reflection.h"

namespace Velk::UI {

class Tutorial : public engine::Component {
    DELVE_TYPE(Tutorial)
public:
    static void Reflect(engine::TypeBuilder<Tutorial>& type) {
        type.Operation("Confirm", &Tutorial::Confirm);
    }

    // A running state that may not follow the current one is refused (the state machine logs
    // why); the hint goes all the same.
    void Confirm();

protected:
    void Update() override;
};

}  // namespace Velk::UI
