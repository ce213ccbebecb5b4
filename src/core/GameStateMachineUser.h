// Base of every component that reacts to the game states: each time it becomes active it
// subscribes its nine state callbacks on the scene's state machine, with its own game object as
// the owner. A subclass overrides only the callbacks it needs. In optimized mode becoming
// inactive removes the subscriptions of the whole game object; in default mode they stay, and
// becoming active again subscribes a second time.
#pragma once

#include "core/CommonGameplayFacade.h"
#include "core/GameStateMachine.h"
#include "core/SmartScript.h"

namespace Velk::Core {

class GameStateMachineUser : public SmartScript {
    DELVE_TYPE(GameStateMachineUser)
public:
    static void Reflect(engine::TypeBuilder<GameStateMachineUser>& type) {
        type.Base<SmartScript>();
    }

protected:
    // Subclasses replacing these must call them to keep the binding.
    void OnEnable() override;
    void OnDisable() override;

    virtual void OnCustomStateA() {}
    virtual void OnCustomStateB() {}
    virtual void OnCustomStateC() {}
    virtual void OnGameRun() {}
    virtual void OnGamePause() {}
    virtual void OnGameWin() {}
    virtual void OnGameLose() {}
    virtual void OnPostgame() {}
    virtual void OnGameFinish() {}

    // Subscribes `callback` on the facade's machine with this component's object as owner.
    template <class... Kinds>
    void On(std::function<void()> callback) {
        if (GameStateMachine* machine = Machine()) {
            machine->On<Kinds...>(std::move(callback), &gameObject(), this);
        }
    }

private:
    GameStateMachine* Machine();

    // The machine the callbacks went to: unbinding talks to it, never to a new one.
    engine::Ref<GameStateMachine> _boundMachine;
};

}  // namespace Velk::Core
