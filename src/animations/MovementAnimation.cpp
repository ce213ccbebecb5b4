/*
 * Builds a move tween in world or local space. The destination comes from DestinationAnimation's
 * store, which calls back into ComputeDestination when it is empty.
 */
#include "animations/MovementAnimation.h"

#include "engine/tween/Tweens.h"

namespace Velk::Animations {

engine::Vector3 MovementAnimation::ComputeDestination() {
    // End-point mode ignores `_axis` and CalculatedTo; within it, the randomness flag chooses
    // between the box and the single point.
    if (isEndPointModee) {
        return isRandomnessSupported ? RandomInsideEndPoints() : _endPoint;
    }
    return Common::OnAxis(_axis, CalculatedTo());
}

engine::Tween MovementAnimation::CreateTween() {
    // Clearing the store first gives each built tween a newly computed destination, while a point
    // fixed by SetEndPoint stays.
    ForgetDestination();
    engine::Tweens& tweens = engine::Tweens::Instance();
    return _isLocal ? tweens.LocalMove(Target(), CalculatedDestination(), CalculatedDuration())
                    : tweens.Move(Target(), CalculatedDestination(), CalculatedDuration());
}

void MovementAnimation::OnBeforeFirstPlayAndInit() {
    if (!_isHalf) {
        return;
    }
    engine::Transform& target = Target();
    const engine::Vector3 destination = CalculatedDestination();
    if (_isLocal) {
        target.SetLocalPosition(target.localPosition() - destination);
    } else {
        target.SetPosition(target.position() - destination);
    }
    SetCalculatedDestination(destination * 2.0f);
    SetCalculatedDuration(CalculatedDuration() * 2.0f);
}

}  // namespace Velk::Animations
