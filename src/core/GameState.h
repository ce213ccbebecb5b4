// The coarse states of a game scene that the GameStateMachine records. Each kind is a class; only
// exact kinds match (Is<T>), a derived or base kind does not.
#pragma once

#include <string>
#include <typeinfo>

namespace Velk::Core {

class GameState {
public:
    virtual ~GameState() = default;

    // Whether a state of this kind may directly follow one of the same kind.
    virtual bool CanRepeat() const { return false; }
    // The state's own entry step, run once per successful push before subscribers are told.
    virtual void Action() {}
    // The kind's class name without its namespace ("WinState").
    std::string ToString() const;

    template <class T>
    bool Is() const {
        return typeid(*this) == typeid(T);
    }
};

class RunningState final : public GameState {};
class PauseState final : public GameState {};
class WinState final : public GameState {};
class LoseState final : public GameState {};
class SceneLoading final : public GameState {};
class CustomStateA final : public GameState {};
class CustomStateB final : public GameState {};
class CustomStateC final : public GameState {
public:
    bool CanRepeat() const override { return true; }
};

// The state a scene's machine pushes by itself at start.
enum class CommonGameState { None = 0, Running = 1 };

}  // namespace Velk::Core
