/*
 * Turns stored settings into running tweens. Each Play starts a tween on the given transform and
 * then applies the ease and relative flag; it is const, so one preset can serve many transforms.
 */
#include "animations/AnimationPresets.h"

#include "engine/tween/Tweens.h"

namespace Utilities {

engine::Tween Move::Play(engine::Transform& target) const {
    return engine::Tweens::Instance()
        .Move(target, to, duration)
        .SetEase(ease)
        .SetRelative(isRelative);
}

engine::Tween Scale::Play(engine::Transform& target) const {
    return engine::Tweens::Instance()
        .Scale(target, to, duration)
        .SetEase(ease)
        .SetRelative(isRelative);
}

engine::Tween Rotation::Play(engine::Transform& target) const {
    engine::Tweens& tweens = engine::Tweens::Instance();
    // isLocal chooses between turning relative to the parent and turning in world space.
    const engine::Tween tween =
        isLocal ? tweens.LocalRotate(target, to, duration) : tweens.Rotate(target, to, duration);
    return tween.SetEase(ease).SetRelative(isRelative);
}

}  // namespace Utilities
