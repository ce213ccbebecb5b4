// Punch and shake presets on a transform, tuned by TweenData records or by the project's
// TweenSettings. Each returns the started tween, or a dead handle when the settings asset is
// missing (its error is logged once by the settings loader).
#pragma once

#include "animations/TweenData.h"
#include "engine/tween/Tween.h"

namespace engine {
class Transform;
}

namespace Velk::Animations {

class TweenSugar {
public:
    // An elastic swing of the local scale around its current value, `amplitude` on every axis.
    static engine::Tween Punch(engine::Transform& target, const PunchData& data);
    static engine::Tween PunchUI(engine::Transform& target);
    static engine::Tween PunchGameplay(engine::Transform& target);
    // Scale punches as strong as half or a quarter of the current local scale, timed like the
    // gameplay punch.
    static engine::Tween PunchHalf(engine::Transform& target);
    static engine::Tween PunchQuarter(engine::Transform& target);

    // Random jolts of the local position, `amplitude` on every axis, fading out towards the end.
    static engine::Tween Shake(engine::Transform& target, const ShakeData& data);
    static engine::Tween ShakeUI(engine::Transform& target);
    static engine::Tween ShakeGameplay(engine::Transform& target);

private:
    static engine::Tween PunchScaled(engine::Transform& target, float scaleFraction);
};

}  // namespace Velk::Animations
