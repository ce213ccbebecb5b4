/*
 * Pointer releases from Update and button clicks meet in OnClick, which filters them and calls
 * LoadScene at most once while `Was` stays set.
 */
#include "core/loading/FinishScreenSceneLoader.h"

#include "engine/scene/SceneApi.h"
#include "engine/time/Time.h"
#include "ui/ClaimableReward.h"
#include "utilities/VelkInput.h"

namespace Velk::Core {

void FinishScreenSceneLoader::Update() {
    if (!_isButton && Utilities::VelkInput::IsMouseReleased()) {
        OnClick();
    }
}

void FinishScreenSceneLoader::OnClick() {
    const std::int64_t frame = engine::Time::Instance().frameCount();
    // The frame test matters after a swallowed click: `Was` is false again by then, so a second
    // call in the same frame would otherwise load the scene.
    if (Was || frame == _lastClickFrame) {
        return;
    }
    _lastClickFrame = frame;
    Was = true;
    if (!_isClaimClickMissed && RewardClaimedInScene()) {
        Was = false;
        _isClaimClickMissed = true;
        return;
    }
    LoadScene();
}

bool FinishScreenSceneLoader::RewardClaimedInScene() {
    for (const UI::ClaimableReward* claim : engine::FindObjectsOfType<UI::ClaimableReward>()) {
        if (claim->IsClaimed()) {
            return true;
        }
    }
    return false;
}

}  // namespace Velk::Core
