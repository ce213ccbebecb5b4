/*
 * Builds a jump tween from an end point, a height and a hop count. Each build draws these anew
 * when randomness is on, while an end point set by a caller switches off the drawn box.
 */
#include "animations/JumpAnimation.h"

#include "engine/tween/Tweens.h"
#include "utilities/VelkMath.h"

namespace Velk {

engine::Vector2 JumpAnimation::Power() const {
    // A fixed value becomes a range with equal ends, so CreateTween draws the same way in both
    // modes.
    return isRandomnessSupported ? _power : engine::Vector2(power, power);
}

engine::Vector2 JumpAnimation::Steps() const {
    const float fixed = static_cast<float>(steps);
    return isRandomnessSupported ? _steps : engine::Vector2(fixed, fixed);
}

Animations::VelkAnimation& JumpAnimation::SetEndPoint(engine::Vector3 endPoint) {
    _endPoint = endPoint;
    _isCustomEndPoint = true;
    // The point and its flag must be stored first, because this call runs CreateTween, which reads
    // both.
    return ReInit(false);
}

engine::Tween JumpAnimation::CreateTween() {
    using Utilities::VelkMath;
    const engine::Vector3 destination = !_isCustomEndPoint && isRandomnessSupported
                                            ? VelkMath::RandomPointInsideBox(_endPoint, _endPoint2)
                                            : _endPoint;
    const float height = VelkMath::RandomFloat(Power());
    const int hops = VelkMath::RandomInt(Steps());
    engine::Tweens& tweens = engine::Tweens::Instance();
    return _isLocal ? tweens.LocalJump(Target(), destination, height, hops, CalculatedDuration())
                    : tweens.Jump(Target(), destination, height, hops, CalculatedDuration());
}

}  // namespace Velk
