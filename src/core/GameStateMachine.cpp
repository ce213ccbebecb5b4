/*
 * Checks each pushed state against the last one, records it, runs its entry step and then calls
 * the callbacks subscribed to its exact type. Refused states leave the record untouched. The
 * optimized flag, read from the settings, decides how failing callbacks are handled and whether
 * subscriptions can be removed.
 */
#include "core/GameStateMachine.h"

#include "core/CoreSettings.h"
#include "engine/base/Log.h"

namespace Velk::Core {
namespace {

// Missing settings mean default mode.
bool OptimizedMode() {
    const CoreSettings* settings = CoreSettings::Instance();
    return settings != nullptr && settings->stateMachineOptimizedMode;
}

}  // namespace

bool GameStateMachine::IsStatePossible(const GameState& newState) const {
    if (!_last) {
        return true;
    }
    const GameState& last = *_last;
    // A repeat is refused unless the kind allows it: CustomStateC may follow itself, WinState may
    // not.
    if (!newState.CanRepeat() && typeid(newState) == typeid(last)) {
        return false;
    }
    if (_last->Is<SceneLoading>()) {
        return false;
    }
    // Just the last state counts here: win then lose is refused, but win, running, lose passes.
    if ((_last->Is<LoseState>() && newState.Is<WinState>()) ||
        (_last->Is<WinState>() && newState.Is<LoseState>())) {
        return false;
    }
    return true;
}

void GameStateMachine::Push(std::shared_ptr<GameState> newState, bool safely) {
    if (!newState) {
        engine::Log::Error("GameStateMachine: an empty state cannot be pushed");
        return;
    }
    // The safely flag silences the log and nothing else. A refusal implies that _last is set, so
    // the message can read it.
    if (!IsStatePossible(*newState)) {
        if (!safely) {
            engine::Log::Error("{} can't go after {}", newState->ToString(), _last->ToString());
        }
        return;
    }
    const GameState& entered = *newState;
    const std::type_index kind = typeid(entered);
    // Recording comes before Action and Notify, so code run by either already sees the new state
    // through Last, Was and Count.
    _happenedStates[kind] = newState;
    _states.push_back(newState);
    _last = newState;
    newState->Action();
    Notify(kind);
}

void GameStateMachine::Subscribe(std::type_index kind, std::function<void()> action,
                                 engine::GameObject* owner, engine::Object* listener) {
    engine::Object* guard = listener != nullptr ? listener : owner;
    _subscribersMap[kind].push_back(
        {engine::Ref<engine::GameObject>(owner), engine::Ref<engine::Object>(guard),
         guard != nullptr, std::move(action)});
}

void GameStateMachine::Notify(std::type_index kind) {
    const bool optimized = OptimizedMode();
    // The list is looked up afresh at every step: callbacks may subscribe (even to new kinds,
    // which can move the map's lists) and push further states.
    for (std::size_t i = 0;; ++i) {
        const auto found = _subscribersMap.find(kind);
        if (found == _subscribersMap.end() || i >= found->second.size()) {
            return;
        }
        std::vector<Subscriber>& list = found->second;
        if (!list[i].action) {
            if (optimized) {
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                // At index 0 the unsigned decrement wraps and the loop's ++i brings it back to 0,
                // so the entry that moved into the gap is visited next.
                --i;
            }
            continue;
        }
        // A destroyed listener counts as a failed callback: no effect, the others are told.
        if (list[i].hasListener && !list[i].listener.IsValid()) {
            continue;
        }
        // Called through a copy, because a callback that subscribes can reallocate the list and
        // destroy the stored function while it runs.
        const std::function<void()> action = list[i].action;
        if (optimized) {
            // An exception leaves Notify here, and later subscribers are not told.
            action();
            continue;
        }
        try {
            action();
        } catch (...) {
            // Default mode drops a subscriber's failure so that the others are still told.
        }
    }
}

void GameStateMachine::RemoveSubscriber(engine::GameObject* owner) {
    if (!OptimizedMode()) {
        return;
    }
    engine::Log::Info("Remove: {}", owner != nullptr ? owner->name() : std::string());
    // Without this return, a null owner would match the subscriptions made without one.
    if (owner == nullptr) {
        return;
    }
    for (auto& [kind, list] : _subscribersMap) {
        std::erase_if(list, [owner](const Subscriber& subscriber) {
            return subscriber.owner.Get() == owner;
        });
    }
}

void GameStateMachine::Start() {
    if (_startState == CommonGameState::Running) {
        Push(std::make_shared<RunningState>(), false);
    }
}

}  // namespace Velk::Core
