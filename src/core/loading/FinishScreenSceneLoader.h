// Base of the finish-screen buttons that leave the level: the first accepted click calls the
// concrete button's LoadScene, later ones are ignored. Unless _isButton is set, a release of the
// primary pointer anywhere on the screen counts as a click too. When the scene's reward-claim
// control has just been used, one click is swallowed, so that the click that claimed the reward
// does not also leave.
#pragma once

#include <cstdint>

#include "engine/scene/Reflection.h"
#include "ui/VelkButtonListener.h"

namespace Velk::Core {

class FinishScreenSceneLoader : public UI::VelkButtonListener {
    DELVE_TYPE(FinishScreenSceneLoader)
public:
    bool _isButton = true;
    // A click has been accepted.
    bool Was = false;
    // One click has already been swallowed for a claimed reward.
    bool _isClaimClickMissed = false;

    static void Reflect(engine::TypeBuilder<FinishScreenSceneLoader>& type) {
        type.Field("_isButton", &FinishScreenSceneLoader::_isButton, true);
    }

    void OnClick() override;

protected:
    virtual void LoadScene() = 0;
    void Update() override;

private:
    static bool RewardClaimedInScene();

    // One release can reach OnClick twice in a frame (as a click of the button and as a release
    // anywhere): it counts once.
    std::int64_t _lastClickFrame = -1;
};

}  // namespace Velk::Core
