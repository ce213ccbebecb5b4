/*
 * Polls the input every frame; the first key or pointer press leads to Confirm, which pushes the
 * running state and then destroys the object.
 */
#include "ui/Tutorial.h"

#include <memory>

#include "core/CommonGameplayFacade.h"
#include "core/GameStateMachine.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneApi.h"
#include "utilities/VelkInput.h"

namespace Velk::UI {

void Tutorial::Update() {
    if (engine::Input::Instance().anyKey() || Utilities::VelkInput::IsMousePressing()) {
        Confirm();
    }
}

void Tutorial::Confirm() {
    // Confirm can be called again once destruction has been requested, by Update or as an
    // operation; this check keeps the running state from being pushed twice.
    if (gameObject().IsDestroying()) {
        return;
    }
    if (Core::GameStateMachine* machine = Core::CommonGameplayFacade::_stateMachine()) {
        machine->Push(std::make_shared<Core::RunningState>(), false);
    }
    engine::Destroy(gameObject());
}

}  // namespace Velk::UI
