// Collects the PausablesMember components of all scenes in one list for the life of the
// application. Nothing pauses them yet: the registry only gathers them, and drops members that
// have been destroyed when its clean-up runs.
#pragma once

#include <vector>

#include "core/GameStateMachine.h"

namespace Velk::Core {

class PausablesMember;

class PausablesHub : public engine::Component {
    DELVE_TYPE(PausablesHub)
public:
    void AddPausable(PausablesMember& member);
    // Drops every member that no longer exists.
    void CleanUp();
    static std::vector<engine::Ref<PausablesMember>>& Pausables();

protected:
    void OnEnable() override;

private:
    engine::Ref<GameStateMachine> _gameStateMachine;
};

// Joins the hub (found or created) when it is created.
class PausablesMember : public engine::Component {
    DELVE_TYPE(PausablesMember)
protected:
    void Awake() override;
};

}  // namespace Velk::Core
