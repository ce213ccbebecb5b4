// Jumps its target to an end point (or a point drawn in the box between two end points) in a
// number of hops of a height, both fixed or drawn from ranges.
#pragma once

#include "animations/VelkAnimation.h"

namespace Velk {

class JumpAnimation : public Animations::VelkAnimation {
    DELVE_TYPE(JumpAnimation)
public:
    float power = 1.0f;
    engine::Vector2 _power{1.0f, 1.0f};
    int steps = 1;
    engine::Vector2 _steps{1.0f, 1.0f};
    engine::Vector3 _endPoint{0.0f};
    engine::Vector3 _endPoint2{0.0f};
    bool _isCustomEndPoint = false;

    static void Reflect(engine::TypeBuilder<JumpAnimation>& type) {
        type.Base<Animations::VelkAnimation>()
            .Field("power", &JumpAnimation::power, 1.0f)
            .Field("_power", &JumpAnimation::_power, engine::Vector2(1.0f, 1.0f))
            .Field("steps", &JumpAnimation::steps, 1)
            .Field("_steps", &JumpAnimation::_steps, engine::Vector2(1.0f, 1.0f))
            .Field("_endPoint", &JumpAnimation::_endPoint)
            .Field("_endPoint2", &JumpAnimation::_endPoint2);
    }

    engine::Vector2 Power() const;
    engine::Vector2 Steps() const;
    // The end point from now on; rebuilds the tween.
    VelkAnimation& SetEndPoint(engine::Vector3 endPoint) override;

protected:
    engine::Tween CreateTween() override;
};

}  // namespace Velk
