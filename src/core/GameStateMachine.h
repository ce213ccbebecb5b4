// GameStateMachine: the per-scene record of the game's coarse states and the publisher that tells
// subscribers when one is entered. States are only ever pushed; the transition rule refuses a
// second win in a row, a lose right after a win (and the reverse) and anything after the scene
// started unloading. The machine owns the pushed states and the subscriptions; the scene owns
// the machine, so loading a scene starts afresh.
#pragma once

#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "core/GameState.h"
#include "engine/scene/Reflection.h"

namespace Velk::Core {

class GameStateMachine : public engine::Component {
    DELVE_TYPE(GameStateMachine)
public:
    struct Subscriber {
        engine::Ref<engine::GameObject> owner;  // may be empty
        // The object the callback belongs to; once it is destroyed the callback is not called.
        engine::Ref<engine::Object> listener;
        bool hasListener = false;
        std::function<void()> action;  // may be empty
    };

    CommonGameState _startState = CommonGameState::None;

    static void Reflect(engine::TypeBuilder<GameStateMachine>& type) {
        type.Field("_startState", &GameStateMachine::_startState, CommonGameState::None);
    }

    void Push(std::shared_ptr<GameState> newState, bool safely);
    // Pushes again the instance of T pushed last, or a new T.
    template <class T>
    void Push(bool safely) {
        const auto it = _happenedStates.find(typeid(T));
        Push(it != _happenedStates.end() ? it->second : std::make_shared<T>(), safely);
    }

    // Subscribes `action` to each kind given, in that order. `listener` (by default the owner)
    // guards the call: once it is destroyed the callback is skipped.
    template <class... Kinds>
    void On(std::function<void()> action, engine::GameObject* owner,
            engine::Object* listener = nullptr) {
        (Subscribe(typeid(Kinds), action, owner, listener), ...);
    }
    // Drops every subscription of this owner (optimized mode only; see CoreSettings).
    void RemoveSubscriber(engine::GameObject* owner);

    template <class T>
    bool Was() const {
        return _happenedStates.contains(typeid(T));
    }
    template <class T1, class T2>
    bool WasAny() const {
        return Was<T1>() || Was<T2>();
    }
    template <class T>
    int Count() const {
        int count = 0;
        for (const auto& state : _states) {
            count += state->template Is<T>() ? 1 : 0;
        }
        return count;
    }
    template <class T>
    T* GetLastOfType() const {
        const auto it = _happenedStates.find(typeid(T));
        return it == _happenedStates.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    bool IsEmpty() const { return _states.empty(); }
    bool IsGameFinished() const { return WasAny<WinState, LoseState>(); }
    bool WasWin() const { return Was<WinState>(); }
    bool WasLose() const { return Was<LoseState>(); }
    GameState* Last() const { return _last.get(); }
    const std::vector<std::shared_ptr<GameState>>& StatesForEditor() const { return _states; }

    bool IsStatePossible(const GameState& newState) const;

protected:
    void Start() override;

private:
    void Subscribe(std::type_index kind, std::function<void()> action, engine::GameObject* owner,
                   engine::Object* listener);
    void Notify(std::type_index kind);

    std::shared_ptr<GameState> _last;
    std::vector<std::shared_ptr<GameState>> _states;
    std::unordered_map<std::type_index, std::vector<Subscriber>> _subscribersMap;
    std::unordered_map<std::type_index, std::shared_ptr<GameState>> _happenedStates;
};

}  // namespace Velk::Core
