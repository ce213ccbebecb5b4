/*
 * Gives the base a private tracked value holding a copy of the reward, so a later write to
 * `reward` shows only after the next enabling.
 */
#include "ui/LevelRewardLabel.h"

namespace Velk::UI {

// Each call destroys the value made before, so a pointer from an earlier call must no longer be
// used.
Core::TrackableValue<float>* LevelRewardLabel::FindTrackable() {
    _shown = std::make_unique<Core::TrackableValue<float>>(static_cast<float>(reward));
    return _shown.get();
}

std::string LevelRewardLabel::FloatToText(float value) {
    return _preText + std::to_string(Utilities::VelkMath::Round(value));
}

}  // namespace Velk::UI
