/*
 * Chooses which hint the hand shows and repeats that choice when the board may have changed.
 * FindNewStickmenForMerge is the hub: it waits, shows the hand and prefers a merge sweep; without
 * a pair it pulses on the buy button, or on the dig button once _boughtStickman is set. The merge
 * phase, a merge and a purchase lead back to it. The hints share _handImage and _tweener, so the
 * running tween is stopped before another starts.
 */
#include "game/phases/MergeTutorial.h"

#include "core/CommonGameplayFacade.h"
#include "core/GameProgressionDatabase.h"
#include "engine/base/Log.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "game/crowd/Stickman.h"
#include "game/phases/DragController.h"
#include "game/phases/LevelSelector.h"
#include "game/phases/MergeGrid.h"
#include "game/phases/StateManager.h"
#include "ui/VelkButton.h"

namespace {

// `distance` pixels below a point of the screen.
engine::Vector3 Below(engine::Vector3 point, float distance) {
    return point - engine::kUp * distance;
}

void SetHandShown(engine::Image* hand, bool shown) {
    if (hand != nullptr) {
        hand->gameObject().SetActive(shown);
    }
}

}  // namespace

void MergeTutorial::Reflect(engine::TypeBuilder<MergeTutorial>& type) {
    using M = MergeTutorial;
    type.Field("_handImage", &M::_handImage)
        .Field("_digTransform", &M::_digTransform)
        .Field("_buyStickmanTransform", &M::_buyStickmanTransform)
        .Field("_buyStickmanButton", &M::_buyStickmanButton)
        .Field("stickman1", &M::stickman1)
        .Field("stickman2", &M::stickman2)
        .Field("_boughtStickman", &M::_boughtStickman, false)
        .Operation("HideTutorial", &M::HideTutorial)
        .Operation("StopHintAnimation", &M::StopHintAnimation);
}

void MergeTutorial::Start() {
    if (engine::Image* hand = _handImage.Get()) {
        // The hand points at what the player is to press: it must not catch the press itself.
        hand->raycastTarget = false;
    }
    if (LevelSelector::IsTutorialCompleted()) {
        // The hand is only ever shown by a hint.
        SetHandShown(_handImage.Get(), false);
        return;
    }
    const auto* settings = Velk::Core::CommonGameplayFacade::_gameData();
    Velk::Core::GameProgressionDatabase* db = Velk::Core::CommonGameplayFacade::_db();
    if (settings != nullptr && db != nullptr) {
        // The balance is replaced, not topped up: with a price of 100, a player holding 30 or 500
        // is set to 100.
        db->Money.SetValue(settings->initialStickmanPrice);
    }
    if (StateManager* phases = StateManager::instance.Get()) {
        subscriptions_.push_back(
            phases->OnMerge.Subscribe([this] { StartRoutine(ShowTutorial()); }));
        subscriptions_.push_back(phases->OnMine.Subscribe([this] { HideTutorial(); }));
    }
    if (DragController* drag = DragController::Instance.Get()) {
        subscriptions_.push_back(
            drag->OnMerged.Subscribe([this] { StartRoutine(FindNewStickmenForMerge()); }));
    }
    // A player may buy before the buy hint shows: that purchase spends the tutorial's money, so
    // it must reveal the dig button too, or the level could not go on.
    ListenToBuyButton();
}

engine::Routine MergeTutorial::ShowTutorial() {
    // Together with kRecollectDelay the list is read 2.2 seconds after the phase begins, past the
    // one second that the grid waits before its first collection.
    co_await engine::WaitForSeconds{kFirstHintDelay};
    co_await FindNewStickmenForMerge();
}

void MergeTutorial::HideTutorial() {
    StopHintAnimation();
    SetHandShown(_handImage.Get(), false);
}

void MergeTutorial::StopHintAnimation() {
    _tweener.Kill();
}

engine::Routine MergeTutorial::FindNewStickmenForMerge() {
    // A merge starts both this search and the grid's recollection from the same event; the short
    // wait keeps the search from reading the list before it is rebuilt.
    co_await engine::WaitForSeconds{kRecollectDelay};
    // OnBuyButtonPressed hides the hand, so a new hint has to show it again.
    SetHandShown(_handImage.Get(), true);
    if (FindMergePair()) {
        ShowMergeSweep();
        co_return;
    }
    // Needed for the two pulses below; ShowMergeSweep stops the old animation itself.
    StopHintAnimation();
    if (_boughtStickman) {
        ShowDigPulse();
    } else {
        ShowBuyPulse();
    }
}

// Goes through the list in order and stores the first two different stickmen that SameLevel
// accepts. With levels 1, 2, 2 these are the second and the third entry. Without a match both
// references keep their earlier values.
bool MergeTutorial::FindMergePair() {
    const MergeGrid* grid = MergeGrid::instance.Get();
    if (grid == nullptr) {
        return false;
    }
    for (const auto& a : grid->allMergeStickmen) {
        for (const auto& b : grid->allMergeStickmen) {
            // Stickmen merged away since the last collection are skipped.
            if (!a || !b || a == b) {
                continue;
            }
            engine::Log::Info("Stickman start = {}", a->name());
            engine::Log::Info("Stickman end = {}", b->name());
            if (DragController::SameLevel(*a, *b)) {
                stickman1 = a;
                stickman2 = b;
                return true;
            }
        }
    }
    return false;
}

// Both stickmen must be set, which holds because the caller comes here directly after
// FindMergePair returned true. Their positions are read once, so the sweep does not follow a
// stickman that moves later.
void MergeTutorial::ShowMergeSweep() {
    StopHintAnimation();
    engine::Image* hand = _handImage.Get();
    const engine::Camera* camera = engine::Camera::main();
    if (hand == nullptr || camera == nullptr) {
        return;
    }
    engine::Transform& handTransform = hand->transform();
    const float depth = handTransform.position().z;
    const auto onScreen = [&](const Stickman& stickman) {
        engine::Vector3 point = camera->WorldToScreenPoint(stickman.transform().position());
        // The depth left by the projection is replaced by the hand's own, so the hand moves across
        // the screen without changing its z.
        point.z = depth;
        return Below(point, kSweepOffset);
    };
    const engine::Vector3 from = onScreen(*stickman1);
    const engine::Vector3 to = onScreen(*stickman2);
    handTransform.SetPosition(from);
    _tweener = engine::Tweens::Instance()
                   .Move(handTransform, to, kSweepSeconds)
                   .SetStartValue(from)
                   .SetLoops(-1, engine::LoopType::Restart);
}

void MergeTutorial::ShowDigPulse() {
    engine::Image* hand = _handImage.Get();
    if (hand == nullptr || !_digTransform) {
        return;
    }
    engine::Transform& handTransform = hand->transform();
    handTransform.SetPosition(Below(_digTransform->position(), kPulseOffset));
    // A buy pulse may have been stopped partway, leaving the hand smaller than normal, for example
    // at 0.9. It goes back to full size before the dig pulse starts.
    handTransform.SetLocalScale(engine::Vector3{1.0f});
    _tweener = engine::Tweens::Instance()
                   .Scale(handTransform, kPulseScale, kDigPulseSeconds)
                   .SetStartValue(engine::Vector3{1.0f})
                   .SetLoops(-1, engine::LoopType::Restart);
}

void MergeTutorial::ShowBuyPulse() {
    engine::Image* hand = _handImage.Get();
    if (hand != nullptr && _buyStickmanTransform) {
        engine::Transform& handTransform = hand->transform();
        handTransform.SetPosition(Below(_buyStickmanTransform->position(), kPulseOffset));
        _tweener = engine::Tweens::Instance()
                       .Scale(handTransform, kPulseScale, kBuyPulseSeconds)
                       .SetLoops(-1, engine::LoopType::Restart);
    }
    // The flag is set as soon as this hint has had its turn, not at the purchase, so a later
    // search without a pair goes on to the dig button.
    _boughtStickman = true;
    ListenToBuyButton();
}

void MergeTutorial::ListenToBuyButton() {
    if (Velk::UI::VelkButton* button = _buyStickmanButton.Get()) {
        // Start already listens; when ShowBuyPulse calls this again, the new subscription takes
        // the place of the old one in the same member.
        buyButtonClicked_ =
            button->Clicked().Subscribe([this] { StartRoutine(OnBuyButtonPressed()); });
    }
}

engine::Routine MergeTutorial::OnBuyButtonPressed() {
    // Let go of the button first, so that a second press before the dig button has grown does
    // not run this again.
    buyButtonClicked_.Reset();
    _boughtStickman = true;
    SetHandShown(_handImage.Get(), false);
    if (StateManager* phases = StateManager::instance.Get()) {
        // Waits until the button has grown, so that the next hint does not point at one that is
        // still tiny.
        co_await phases->ShowDigButton();
    }
    // The search pauses before it reads the list, so the collection started just below can finish
    // first and the new stickman can be part of a pair, provided the grid's first collection is
    // over.
    StartRoutine(FindNewStickmenForMerge());
    if (MergeGrid* grid = MergeGrid::instance.Get()) {
        grid->StartRoutine(grid->GetAllMergeStickmen());
    }
}
