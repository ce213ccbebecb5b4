/*
 * Builds a scale punch from the UI preset or from its own fields, always after undoing the
 * previous one.
 */
#include "animations/PunchAnimation.h"

#include "animations/TweenSugar.h"
#include "engine/tween/Tweens.h"

namespace Velk {

engine::Tween PunchAnimation::CreateTween() {
    // The old punch has to die before the scale is reset, or its next update would overwrite the
    // restored value.
    _lastPunch.Kill();
    if (!_initialScale) {
        _initialScale = transform().localScale();
    }
    transform().SetLocalScale(*_initialScale);
    if (_isPunchUI) {
        _lastPunch = Animations::TweenSugar::PunchUI(Target());
    } else {
        const engine::PunchDesc desc{.vibrato = static_cast<float>(_vibratio),
                                     .elasticity = _elasity};
        _lastPunch = engine::Tweens::Instance().PunchScale(
            Target(), engine::Vector3(CalculatedTo()), CalculatedDuration(), desc);
    }
    return _lastPunch;
}

}  // namespace Velk
