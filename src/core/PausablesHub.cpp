/*
 * Gathers pausable components in one static list: each member finds or creates a hub on Awake and
 * adds a handle to itself.
 */
#include "core/PausablesHub.h"

#include "core/CommonGameplayFacade.h"
#include "core/LazySugar.h"

namespace Velk::Core {

// Built on first call and shared by every hub, so entries outlast the hub that added them.
std::vector<engine::Ref<PausablesMember>>& PausablesHub::Pausables() {
    static std::vector<engine::Ref<PausablesMember>> pausables;
    return pausables;
}

void PausablesHub::AddPausable(PausablesMember& member) { Pausables().emplace_back(&member); }

void PausablesHub::CleanUp() {
    std::erase_if(Pausables(), [](const auto& member) { return !member.IsValid(); });
}

void PausablesHub::OnEnable() {
    _gameStateMachine = LazySugar::FindLazy<GameStateMachine>();
    if (GameStateMachine* machine = _gameStateMachine.Get()) {
        // Subscribed to the abstract kind, which no push ever tells.
        machine->On<GameState>([this] { CleanUp(); }, &gameObject(), this);
    }
}

void PausablesMember::Awake() {
    // Null when the scene has no hub and run-time creation is disabled; the member then stays
    // unlisted.
    if (PausablesHub* hub = LazySugar::FindLazy<PausablesHub>()) {
        hub->AddPausable(*this);
    }
}

}  // namespace Velk::Core
