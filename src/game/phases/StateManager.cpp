/*
 * Moves a level through its phases and sets cameras, buttons and progress bar to match.
 * ChangeGameState stores the new phase and OnStateChange runs its entry method; Idle and Run have
 * none. Other components follow through events: OnMerge and OnWin are raised by the entry methods,
 * OnMine by OnPressStartMining once the grid has listed its stickmen. Losing is not a phase but a
 * separate routine, started by CheckLose during the run and limited to one pass by lost_.
 */
#include "game/phases/StateManager.h"

#include <array>
#include <utility>

#include "core/CommonGameplayFacade.h"
#include "core/GameStateMachine.h"
#include "engine/splines/SplineFollower.h"
#include "engine/storage/PreferencesStore.h"
#include "engine/tween/Tweens.h"
#include "engine/vcam/VirtualCamera.h"
#include "game/crowd/CrowdMovement.h"
#include "game/crowd/CrowdServices.h"
#include "game/phases/DragController.h"
#include "game/phases/LevelSelector.h"
#include "game/phases/MergeGrid.h"
#include "ui/LevelRewardLabel.h"

namespace {

// A missing button gives an empty tween, so callers can pass the result of Get() without testing
// it.
engine::Tween ScaleButton(engine::GameObject* button, float scale, float seconds,
                          float delay = 0.0f) {
    if (button == nullptr) {
        return {};
    }
    return engine::Tweens::Instance().Scale(button->transform(), scale, seconds).SetDelay(delay);
}

// The pool stickmen waiting for the gates sit inactive under the crowd parent: only the active
// ones run, so a crowd whose runners have all fallen is lost while the pool is still there.
bool HasRunningMember(const engine::Transform& crowdParent) {
    for (const engine::Transform* child : crowdParent.children()) {
        if (child->gameObject().activeSelf()) {
            return true;
        }
    }
    return false;
}

}  // namespace

// Writes to out only on a match; an unknown name returns false and leaves it as it was. The
// comparison is exact, including case. A new phase needs an entry here, and a larger array size,
// to be found by name.
bool EnumFromName(std::string_view name, StateManager::GameState& out) {
    using G = StateManager::GameState;
    static constexpr std::array<std::pair<std::string_view, G>, 5> kNames{{
        {"Idle", G::Idle},
        {"Run", G::Run},
        {"Merge", G::Merge},
        {"Mine", G::Mine},
        {"Win", G::Win},
    }};
    for (const auto& [text, value] : kNames) {
        if (text == name) {
            out = value;
            return true;
        }
    }
    return false;
}

void StateManager::Reflect(engine::TypeBuilder<StateManager>& type) {
    using S = StateManager;
    type.Field("gameState", &S::gameState, GameState::Idle)
        .Field("_runCamera", &S::_runCamera)
        .Field("_mergeCamera", &S::_mergeCamera)
        .Field("_levelRewardLabel", &S::_levelRewardLabel)
        .Field("levelReward", &S::levelReward, 0)
        .Field("_startMiningButton", &S::_startMiningButton)
        .Field("_buyStickmanButton", &S::_buyStickmanButton)
        .Field("resourceThrowPosition", &S::resourceThrowPosition)
        .Field("_vagon", &S::_vagon)
        .Field("_miningProgressBar", &S::_miningProgressBar)
        .Operation("OnPressStartMining", &S::OnPressStartMining)
        .Operation("CheckLose", &S::CheckLose);
}

void StateManager::Awake() {
    if (!instance) {
        instance = this;
    }
    // The merge buttons and the throw target grow in when their phase comes.
    for (engine::GameObject* hidden : {_buyStickmanButton.Get(), _startMiningButton.Get()}) {
        if (hidden != nullptr) {
            hidden->transform().SetLocalScale(engine::Vector3{0.0f});
        }
    }
    if (engine::Transform* target = resourceThrowPosition.Get()) {
        target->SetLocalScale(engine::Vector3{0.0f});
    }
}

void StateManager::Start() {
    if (const CrowdMovement* crowd = CrowdServices::_crowdMovement()) {
        // A camera found under the crowd replaces the one set in content; when there is none, the
        // content's choice stays.
        if (auto* camera = crowd->GetComponentInChildren<engine::VirtualCamera>()) {
            _runCamera = camera;
        }
    }
}

void StateManager::ChangeGameState(GameState newGameState) {
    // Setting the current phase again does nothing, so its events and tweens are not repeated.
    if (newGameState == gameState) {
        return;
    }
    gameState = newGameState;
    OnStateChange();
}

void StateManager::OnStateChange() {
    switch (gameState) {
        case GameState::Merge:
            EnterMerge();
            break;
        case GameState::Mine:
            EnterMine();
            break;
        case GameState::Win:
            EnterWin();
            break;
        case GameState::Idle:
        case GameState::Run:
            break;
    }
}

void StateManager::EnterMerge() {
    OnMerge.Invoke();
    // The switch is made through priorities alone; neither camera is disabled.
    if (engine::VirtualCamera* run = _runCamera.Get()) {
        run->SetPriority(0);
    }
    if (engine::VirtualCamera* merge = _mergeCamera.Get()) {
        merge->SetPriority(kMergeCameraPriority);
    }
    ScaleButton(_buyStickmanButton.Get(), kBuyButtonScale, kMergeButtonGrowSeconds,
                kMergeButtonDelay);
    // Until the tutorial is done, the tutorial reveals the dig button after the first purchase.
    if (LevelSelector::IsTutorialCompleted()) {
        ScaleButton(_startMiningButton.Get(), 1.0f, kMergeButtonGrowSeconds, kMergeButtonDelay);
    }
}

void StateManager::EnterMine() {
    ScaleButton(_buyStickmanButton.Get(), 0.0f, kButtonShrinkSeconds);
    ScaleButton(_startMiningButton.Get(), 0.0f, kButtonShrinkSeconds);
    if (DragController* drag = DragController::Instance.Get()) {
        // Cleared along with the disabling, so a drag that is under way when mining starts does
        // not stay marked as active.
        drag->IsDragging = false;
        drag->SetEnabled(false);
    }
    SetProgressBarShown(true);
}

void StateManager::EnterWin() {
    // The reward reaches the label before OnWin is raised, so a listener that uses the label
    // during the event finds the final amount.
    if (Velk::UI::LevelRewardLabel* label = _levelRewardLabel.Get()) {
        label->reward = levelReward;
    }
    OnWin.Invoke();
    StartCart();
    SetProgressBarShown(false);
    if (!LevelSelector::IsTutorialCompleted()) {
        // The flag in memory stays as it is: the next scene reads the save again.
        engine::PreferencesStore::Instance().SetInt(LevelSelector::kTutorialCompletedKey, 1);
    }
}

void StateManager::StartCart() {
    engine::SplineFollower* cart = _vagon.Get();
    if (cart == nullptr) {
        return;
    }
    // The follower is only switched on and off again: the tween alone moves the cart.
    cart->SetEnabled(true);
    // The setter holds its own reference to the cart and tests it at each step, so a cart
    // destroyed during the ride is skipped.
    engine::Tweens::Instance()
        .To<float>([] { return 0.0f; },
                   [follower = _vagon](float percent) {
                       if (follower) {
                           follower->SetPercent(percent);
                       }
                   },
                   kCartEndPercent, kCartSeconds)
        .SetDelay(kCartStartDelay)
        .SetTarget(*cart);
    cart->SetEnabled(false);
}

void StateManager::SetProgressBarShown(bool shown) {
    if (engine::GameObject* bar = _miningProgressBar.Get()) {
        bar->SetActive(shown);
    }
}

void StateManager::OnPressStartMining() {
    if (gameState != GameState::Mine) {
        ChangeGameState(GameState::Mine);
    }
    // The grid has to list its stickmen before OnMine is raised, because its own OnMine handler
    // empties the cells; the other way round it would find nobody to send mining.
    if (MergeGrid* grid = MergeGrid::instance.Get()) {
        grid->GetAllStickmen();
    }
    OnMine.Invoke();
}

// Only the run can be lost this way; in the other phases an empty crowd is no defeat.
void StateManager::CheckLose() {
    if (gameState == GameState::Run) {
        StartRoutine(LoseWhenCrowdIsGone());
    }
}

engine::Routine StateManager::LoseWhenCrowdIsGone() {
    const CrowdMovement* crowd = CrowdServices::_crowdMovement();
    const engine::Transform* crowdParent = crowd != nullptr ? crowd->GetCrowdParent() : nullptr;
    // A missing crowd or crowd parent is not taken as a loss. A parent without children is, since
    // HasRunningMember then returns false.
    if (crowdParent == nullptr || HasRunningMember(*crowdParent) || lost_) {
        co_return;
    }
    // A level is lost once, however many stickmen fall after the last one.
    lost_ = true;
    OnLose.Invoke();
    // The flag is already set when this wait begins, so a check started during the delay ends at
    // the test above and the lose state is pushed once.
    co_await engine::WaitForSeconds{kLoseStateDelay};
    if (Velk::Core::GameStateMachine* machine = Velk::Core::CommonGameplayFacade::_stateMachine()) {
        machine->Push<Velk::Core::LoseState>(false);
    }
}

// Grows the button without the delay used in EnterMerge. The routine ends together with the tween,
// which lets the tutorial wait for it.
engine::Routine StateManager::ShowDigButton() {
    engine::Tween grow = ScaleButton(_startMiningButton.Get(), 1.0f, kMergeButtonGrowSeconds);
    co_await grow;
}
