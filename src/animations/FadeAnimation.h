// Fades the UI graphics below its target to CalculatedTo (or, with _isFrom, in from it). The
// first graphic's fade is the animation's tween, looped and stopped with it; every further
// graphic gets an identical fade of its own that runs free. Graphics on objects marked
// AvoidChildrenFade are left out, unless they sit on this component's own object.
#pragma once

#include "animations/VelkAnimation.h"

namespace engine {
class Graphic;
}

namespace Velk::Animations {

class FadeAnimation : public VelkAnimation {
    DELVE_TYPE(FadeAnimation)
public:
    static void Reflect(engine::TypeBuilder<FadeAnimation>& type) { type.Base<VelkAnimation>(); }

protected:
    // Throws GameError when there is nothing to fade.
    engine::Tween CreateTween() override;

private:
    engine::Tween Fade(engine::Graphic& graphic);
};

}  // namespace Velk::Animations
