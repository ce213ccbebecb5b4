// Punches its target's scale: the project's UI punch, or one of CalculatedTo on every axis with
// its own vibration and elasticity. Each play starts from the scale the object first had, so
// punches never stack.
#pragma once

#include <optional>

#include "animations/VelkAnimation.h"

namespace Velk {

class PunchAnimation : public Animations::VelkAnimation {
    DELVE_TYPE(PunchAnimation)
public:
    bool _isPunchUI = false;
    int _vibratio = 10;     // swings per second
    float _elasity = 1.0f;  // 0 to 1

    static void Reflect(engine::TypeBuilder<PunchAnimation>& type) {
        type.Base<Animations::VelkAnimation>()
            .Field("_isPunchUI", &PunchAnimation::_isPunchUI, false)
            .Field("_vibratio", &PunchAnimation::_vibratio, 10)
            .Field("_elasity", &PunchAnimation::_elasity, 1.0f);
    }

protected:
    engine::Tween CreateTween() override;

private:
    std::optional<engine::Vector3> _initialScale;
    engine::Tween _lastPunch;
};

}  // namespace Velk
