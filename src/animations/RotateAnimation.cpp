/*
 * Builds a rotation tween in world or local space towards Euler angles kept in
 * DestinationAnimation's store, which ComputeDestination fills.
 */
#include "animations/RotateAnimation.h"

#include "engine/tween/Tweens.h"

namespace Velk::Animations {

engine::Vector3 RotateAnimation::ComputeDestination() {
    // The later tests win: a drawn point replaces the end point, which replaces the axis angle.
    // The box is therefore used even with end-point mode off.
    engine::Vector3 destination = Common::OnAxis(_axis, CalculatedTo());
    if (isEndPointMode) {
        destination = _endPoint;
    }
    if (isRandomnessSupported) {
        destination = RandomInsideEndPoints();
    }
    return destination;
}

engine::Tween RotateAnimation::CreateTween() {
    ForgetDestination();
    engine::Tweens& tweens = engine::Tweens::Instance();
    const engine::Vector3 destination = CalculatedDestination();
    return _isLocal ? tweens.LocalRotate(Target(), destination, CalculatedDuration(),
                                         engine::RotateMode::FullTurns)
                    : tweens.Rotate(Target(), destination, CalculatedDuration(),
                                    engine::RotateMode::FullTurns);
}

}  // namespace Velk::Animations
