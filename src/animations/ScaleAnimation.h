// Scales its target uniformly to CalculatedTo, or with _isFrom pops it in from CalculatedTo to
// its current x scale.
#pragma once

#include "animations/VelkAnimation.h"

namespace Velk::Animations {

class ScaleAnimation : public VelkAnimation {
    DELVE_TYPE(ScaleAnimation)
public:
    static void Reflect(engine::TypeBuilder<ScaleAnimation>& type) { type.Base<VelkAnimation>(); }

protected:
    engine::Tween CreateTween() override;
};

}  // namespace Velk::Animations
