/*
 * Keeps track of which stickman stands on which cell and carries them through merging, mining and
 * winning. Landing, buying and returning take their cell from FirstFreeCell and write the stickman
 * into it before the movement or growth has finished. Events of the state manager and the drag
 * controller start the recollection of allMergeStickmen or empty the cells, and a tired event
 * starts the check that can lead to Win. The order matters when mining begins: GetAllStickmen has
 * to copy the occupants before ClearStickmenFromGrid forgets them.
 */
#include "game/phases/MergeGrid.h"

#include <algorithm>
#include <cmath>

#include "core/CommonGameplayFacade.h"
#include "core/GameProgressionDatabase.h"
#include "core/GameStateMachine.h"
#include "engine/anim/Animator.h"
#include "engine/base/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneApi.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "game/crowd/Miner.h"
#include "game/crowd/Stickman.h"
#include "game/phases/DragController.h"
#include "game/phases/GridCell.h"
#include "game/phases/StateManager.h"
#include "utilities/VelkMath.h"

namespace {

// The size a stickman ends up with comes from its miner level; one without a level falls back to
// 1.
float UnitScaleOf(const Stickman& stickman) {
    const Miner* level = stickman.miner.Get();
    return level != nullptr ? level->unitScale : 1.0f;
}

void PlayState(Stickman& stickman, std::string_view state) {
    if (engine::Animator* animator = stickman._animator.Get()) {
        animator->Play(state);
    }
}

}  // namespace

void MergeGrid::Reflect(engine::TypeBuilder<MergeGrid>& type) {
    using G = MergeGrid;
    type.Field("_jumpDuration", &G::_jumpDuration, 1.5f)
        .Field("_randomJumpPower", &G::_randomJumpPower, engine::Vector2{6.0f, 10.0f})
        .Field("_gridCells", &G::_gridCells)
        .Field("allStickmen", &G::allStickmen)
        .Field("allMergeStickmen", &G::allMergeStickmen)
        .Field("_collectedFirstMergeStickmen", &G::_collectedFirstMergeStickmen, false)
        .Field("_stickmanTemplate", &G::_stickmanTemplate)
        .Field("_buyButtonText", &G::_buyButtonText)
        .Field("_newStickmenBought", &G::_newStickmenBought, 0)
        .Operation("SpawnNewStickmanToGrid", &G::SpawnNewStickmanToGrid)
        .Operation("GetAllStickmen", &G::GetAllStickmen)
        .Operation("ClearStickmenFromGrid", &G::ClearStickmenFromGrid)
        .Operation("SetNormalColorToAllGridCells", &G::SetNormalColorToAllGridCells)
        .Operation("DestroyAllStickmenThatAreNotOnButtons",
                   &G::DestroyAllStickmenThatAreNotOnButtons);
}

void MergeGrid::Awake() {
    if (!instance) {
        instance = this;
    }
    // The starting price equals what NextPrice returns while _newStickmenBought is 0, because the
    // growth factor to the power 0 is 1. Without game data the label keeps its text.
    if (const auto* settings = Velk::Core::CommonGameplayFacade::_gameData()) {
        ShowPrice(settings->initialStickmanPrice);
    }
}

void MergeGrid::Start() {
    // The state manager sets its instance in Awake, so the lookup waits for Start. Each source is
    // optional: a scene that lacks one leaves its triggers out.
    if (StateManager* phases = StateManager::instance.Get()) {
        phaseSubscriptions_.push_back(
            phases->OnMine.Subscribe([this] { ClearStickmenFromGrid(); }));
        phaseSubscriptions_.push_back(phases->OnMerge.Subscribe([this] { StartCollecting(); }));
    }
    if (DragController* drag = DragController::Instance.Get()) {
        phaseSubscriptions_.push_back(drag->OnMerged.Subscribe([this] { StartCollecting(); }));
    }
}

void MergeGrid::OnDestroy() {
    // The handlers capture this, so both lists are dropped before the grid goes away.
    phaseSubscriptions_.clear();
    tiredSubscriptions_.clear();
}

void MergeGrid::StartCollecting() {
    StartRoutine(GetAllMergeStickmen());
}

void MergeGrid::StartTiredCheck() {
    StartRoutine(CheckIfAllTired());
}

void MergeGrid::ShowPrice(float price) {
    if (engine::Text* label = _buyButtonText.Get()) {
        // Whole numbers, halves away from zero, as the price tag has always read.
        label->SetText(fmt::format("{}", static_cast<long long>(std::round(price))));
    }
}

GridCell* MergeGrid::FirstFreeCell() const {
    for (const auto& cell : _gridCells) {
        if (cell && cell->IsFree()) {
            return cell.Get();
        }
    }
    return nullptr;
}

// The price grows geometrically: with the fallback values 100 and 1.25, two earlier purchases give
// 100 * 1.25 * 1.25 = 156.25. The result is not rounded; only the label is.
float MergeGrid::NextPrice() const {
    const auto* settings = Velk::Core::CommonGameplayFacade::_gameData();
    const float initial = settings != nullptr ? settings->initialStickmanPrice : 100.0f;
    const float growth = settings != nullptr ? settings->priceIncreaseMultiplier : 1.25f;
    return initial * std::pow(growth, static_cast<float>(_newStickmenBought));
}

// All checks come before any change, so a full grid, a missing template or database, or too little
// money leaves the balance, the counter and the label as they were. Money equal to the price is
// enough.
void MergeGrid::SpawnNewStickmanToGrid() {
    GridCell* cell = FirstFreeCell();
    if (cell == nullptr) {
        return;
    }
    const Stickman* bought = _stickmanTemplate.Get();
    Velk::Core::GameProgressionDatabase* db = Velk::Core::CommonGameplayFacade::_db();
    if (bought == nullptr || db == nullptr) {
        engine::Log::Error("MergeGrid on {}: cannot sell a stickman without {}", name(),
                           bought == nullptr ? "a stickman template" : "a progression database");
        return;
    }
    const float price = NextPrice();
    const float money = db->Money.Value();
    if (money < price) {
        return;
    }
    db->Money.SetValue(money - price);
    ++_newStickmenBought;
    const auto* settings = Velk::Core::CommonGameplayFacade::_gameData();
    // The price was computed before the counter rose, so one more multiplication gives what
    // NextPrice would return now: after a purchase at 100 with a growth of 1.25 the label reads
    // 125.
    ShowPrice(price * (settings != nullptr ? settings->priceIncreaseMultiplier : 1.25f));

    if (settings != nullptr && settings->mergeFX) {
        engine::Instantiate(*settings->mergeFX, cell->transform().position(),
                            engine::kIdentityRotation);
    }
    SpawnOnCell(bought->gameObject(), *cell, true);
}

// The present occupant of the cell is not looked at before it is replaced, so the choice of a
// suitable cell rests with the caller.
Stickman* MergeGrid::SpawnOnCell(const engine::GameObject& stickmanTemplate, GridCell& cell,
                                 bool idleFromRandomTime) {
    if (stickmanTemplate.GetComponent<Stickman>() == nullptr) {
        engine::Log::Error("the stickman template {} has no Stickman", stickmanTemplate.name());
        return nullptr;
    }
    engine::GameObject& copy = engine::Instantiate(stickmanTemplate, cell.transform().position(),
                                                   engine::kIdentityRotation);
    auto* spawned = copy.GetComponent<Stickman>();
    cell.stickman = spawned;
    // A fresh copy has not started yet, so it has not looked up its body itself.
    if (auto* rigidbody = copy.GetComponent<engine::Rigidbody>()) {
        // Kinematic, so that gravity and collisions do not push the stickman off its cell.
        rigidbody->SetIsKinematic(true);
    }
    spawned->addedToGrid = true;
    spawned->PlayAnimation("Idle", idleFromRandomTime);
    engine::Transform& body = copy.transform();
    // The tween starts from the scale set here, so a stickman with a unitScale of 1 grows from
    // 0.05 to 1 in half a second.
    body.SetLocalScale(engine::Vector3{kSpawnScale});
    body.SetRotation(cell.RestingRotation());
    engine::Tweens::Instance().Scale(body, UnitScaleOf(*spawned), kGrowSeconds);
    return spawned;
}

// With a full grid nothing happens, and the stickman stays under its present parent.
void MergeGrid::AddToGrid(Stickman& stickman) {
    GridCell* cell = FirstFreeCell();
    if (cell == nullptr) {
        return;
    }
    engine::Log::Info("Added to grid");
    cell->stickman = &stickman;
    engine::Transform& body = stickman.transform();
    // Detached before the jump starts, so that a moving parent cannot carry the stickman away from
    // its path to the cell.
    body.SetParent(nullptr);
    PlayState(stickman, "Jump");
    const float power = Velk::Utilities::VelkMath::RandomFloat(_randomJumpPower);
    engine::Tweens& tweens = engine::Tweens::Instance();
    tweens.Jump(body, cell->transform().position(), power, 1, _jumpDuration);
    // The size settles in half the jump time, 0.75 of the default 1.5 seconds, so the stickman has
    // its final size before it lands.
    tweens.Scale(body, UnitScaleOf(stickman), _jumpDuration * 0.5f);
    body.SetRotation(cell->RestingRotation());
}

void MergeGrid::RunToGrid(Stickman& stickman) {
    if (GridCell* cell = FirstFreeCell()) {
        StartRoutine(RunToCell(&stickman, cell));
    }
}

// Takes engine::Ref values because the routine outlives the call that started it: the stickman or
// the cell may be destroyed during the run, so both are tested again after the wait.
engine::Routine MergeGrid::RunToCell(engine::Ref<Stickman> stickman, engine::Ref<GridCell> cell) {
    cell->stickman = stickman;
    engine::Transform& body = stickman->transform();
    body.SetParent(nullptr);
    PlayState(*stickman, "Run");
    const engine::Vector3 target = cell->transform().position();
    engine::Tweens& tweens = engine::Tweens::Instance();
    tweens.Move(body, target, kRunBackSeconds);
    tweens.Scale(body, UnitScaleOf(*stickman), _jumpDuration * 0.5f);
    // Facing the cell it runs to.
    const engine::Vector3 heading = target - body.position();
    // A stickman that already stands on the cell gives a heading of almost no length, which has no
    // direction to look along, so its rotation is left alone.
    if (glm::length(heading) > 1e-4f) {
        body.SetRotation(engine::LookRotation(heading));
    }
    co_await engine::WaitForSeconds{kRunBackSeconds};
    if (!stickman || !cell) {
        co_return;
    }
    tweens.RotateQuaternion(stickman->transform(), cell->RestingRotation(), kSettleSeconds);
    PlayState(*stickman, "Idle");
}

engine::Routine MergeGrid::GetAllMergeStickmen() {
    // The flag is set only after the wait, so a call arriving during that first second waits as
    // well instead of collecting early.
    if (!_collectedFirstMergeStickmen) {
        co_await engine::WaitForSeconds{kFirstCollectionDelay};
        _collectedFirstMergeStickmen = true;
    }
    // Nothing suspends between the clearing and the refilling, so other routines do not meet a
    // half-filled list.
    allMergeStickmen.clear();
    for (const auto& cell : _gridCells) {
        if (cell && !cell->IsFree()) {
            allMergeStickmen.push_back(cell->stickman);
        }
    }
}

void MergeGrid::GetAllStickmen() {
    for (const auto& cell : _gridCells) {
        if (cell && !cell->IsFree()) {
            allStickmen.push_back(cell->stickman);
        }
    }
    for (const auto& stickman : allStickmen) {
        if (stickman) {
            tiredSubscriptions_.push_back(
                stickman->OnTired.Subscribe([this] { StartTiredCheck(); }));
        }
    }
}

void MergeGrid::ClearStickmenFromGrid() {
    for (const auto& cell : _gridCells) {
        if (cell) {
            // Only the reference is reset. The stickman itself lives on, and mining reaches it
            // through allStickmen.
            cell->stickman.Reset();
        }
    }
}

// No dynamite buttons exist in the game yet, and with none there is none left unpressed.
bool MergeGrid::EveryExplosionButtonActivated() {
    return true;
}

// Ends at the first test as long as one live stickman is not tired yet. A list that is empty, or
// whose stickmen are all destroyed, passes both tests, because all_of is true when nothing fails
// it.
engine::Routine MergeGrid::CheckIfAllTired() {
    // Stickmen destroyed on the way no longer count.
    const auto everyLive = [this](bool (*test)(const Stickman&)) {
        return std::ranges::all_of(
            allStickmen, [test](const engine::Ref<Stickman>& s) { return !s || test(*s); });
    };
    if (!everyLive([](const Stickman& s) { return s.tired; })) {
        co_return;
    }
    const bool allOnButtons = everyLive([](const Stickman& s) { return s.isOnExplosionButton; });
    // One live stickman away from the buttons is enough to win here: with three tired stickmen,
    // two on buttons and one not, allOnButtons is false and Win runs.
    if (allOnButtons && EveryExplosionButtonActivated()) {
        co_return;  // the wall's sequence ends the level
    }
    co_await Win();
}

engine::Routine MergeGrid::Win() {
    // The loop runs over a copy, so it stays valid even if a call inside it leads to a change of
    // allStickmen.
    for (const auto& stickman : std::vector(allStickmen)) {
        if (stickman && stickman->isOnExplosionButton) {
            stickman->AddToGridOnWin();
        }
    }
    if (StateManager* phases = StateManager::instance.Get()) {
        phases->ChangeGameState(StateManager::GameState::Win);
    }
    // The level's own phase has already changed at this point. The outer state machine gets its
    // WinState only after this delay, so listeners of the phase change act first.
    co_await engine::WaitForSeconds{kWinStateDelay};
    if (Velk::Core::GameStateMachine* machine = Velk::Core::CommonGameplayFacade::_stateMachine()) {
        machine->Push<Velk::Core::WinState>(false);
    }
}

void MergeGrid::SetNormalColorToAllGridCells() {
    for (const auto& cell : _gridCells) {
        if (cell) {
            cell->ColorNormal();
        }
    }
}

void MergeGrid::DestroyAllStickmenThatAreNotOnButtons() {
    for (const auto& stickman : allStickmen) {
        if (stickman && !stickman->isOnExplosionButton) {
            engine::Tweens::Instance().Scale(stickman->transform(), 0.0f, kVanishSeconds);
            stickman->gameObject().SetActive(false);
        }
    }
}
