#include "animations/ScaleAnimation.h"

#include "engine/tween/Tweens.h"

namespace Velk::Animations {

engine::Tween ScaleAnimation::CreateTween() {
    engine::Transform& target = Target();
    float end = CalculatedTo();
    if (_isFrom) {
        // The start value is applied at once; the tween reads it back when it starts.
        end = target.localScale().x;
        target.SetLocalScale(engine::Vector3(CalculatedTo()));
    }
    return engine::Tweens::Instance().Scale(target, end, CalculatedDuration());
}

}  // namespace Velk::Animations
