// The phases of one level: idle, run, merge, mine and win. Entering a phase switches the cameras,
// shows or hides the two merge buttons, stops dragging when mining starts, shows the mining
// progress bar, sets off the reward cart at the win, and raises the phase's event for the other
// game parts. It also notices a crowd lost during the run and pushes the lose state. One per scene,
// reached through `instance`; it only references objects of the scene.
#pragma once

#include <string_view>

#include "engine/scene/Event.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Routine.h"

namespace engine {
class SplineFollower;
class VirtualCamera;
}  // namespace engine

namespace Velk::UI {
class LevelRewardLabel;
}

class StateManager : public engine::Component {
    DELVE_TYPE(StateManager)
public:
    // The phases of a level, unrelated to the framework's state classes. Content stores them as
    // these numbers or by name.
    enum class GameState { Idle = 0, Run = 1, Merge = 2, Mine = 3, Win = 4 };
    friend bool EnumFromName(std::string_view name, GameState& out);

    GameState gameState = GameState::Idle;

    // The first controller that woke up in the scene.
    static inline engine::Ref<StateManager> instance;

    // Replaced before the first frame by the first virtual camera under the crowd movement.
    engine::Ref<engine::VirtualCamera> _runCamera;
    engine::Ref<engine::VirtualCamera> _mergeCamera;

    engine::Event<> OnLose;
    engine::Event<> OnMerge;
    engine::Event<> OnMine;
    engine::Event<> OnWin;

    // Shows the reward in the win window; given `levelReward` at the win.
    engine::Ref<Velk::UI::LevelRewardLabel> _levelRewardLabel;
    // Money earned in this level; chunks add to it, the reward claim pays it out.
    int levelReward = 0;
    engine::Ref<engine::GameObject> _startMiningButton;
    engine::Ref<engine::GameObject> _buyStickmanButton;
    // Where the chunks are thrown into the cart at the win.
    engine::Ref<engine::Transform> resourceThrowPosition;
    // The reward cart.
    engine::Ref<engine::SplineFollower> _vagon;
    // Optional: the mining progress bar, shown during the mine phase.
    engine::Ref<engine::GameObject> _miningProgressBar;

    static constexpr float kMergeButtonDelay = 1.0f;
    static constexpr float kMergeButtonGrowSeconds = 0.75f;
    static constexpr float kBuyButtonScale = 0.75f;
    static constexpr float kButtonShrinkSeconds = 1.0f;
    static constexpr float kLoseStateDelay = 0.2f;
    static constexpr float kCartStartDelay = 1.5f;
    static constexpr float kCartSeconds = 2.0f;
    static constexpr float kCartEndPercent = 0.5f;
    static constexpr int kMergeCameraPriority = 10;

    // Sets the phase and runs its entry when it differs from the current one.
    void ChangeGameState(GameState newGameState);
    // The entry of the current phase; runs after every change of `gameState`.
    void OnStateChange();
    // The dig button's action.
    void OnPressStartMining();
    // Called when a stickman dies: in the run, an empty crowd loses the level.
    void CheckLose();
    // Grows the dig button to full size; done when the growth has ended.
    engine::Routine ShowDigButton();

    static void Reflect(engine::TypeBuilder<StateManager>& type);

protected:
    void Awake() override;
    void Start() override;

private:
    void EnterMerge();
    void EnterMine();
    void EnterWin();
    void StartCart();
    void SetProgressBarShown(bool shown);
    engine::Routine LoseWhenCrowdIsGone();

    bool lost_ = false;
};
