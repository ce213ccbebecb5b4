// Turns its target (world or local rotation) to destination Euler angles in degrees, honouring
// full turns: 360 on an axis spins the object once around it.
#pragma once

#include "animations/DestinationAnimation.h"

namespace Velk::Animations {

class RotateAnimation : public DestinationAnimation {
    DELVE_TYPE(RotateAnimation)
public:
    bool isEndPointMode = true;

    RotateAnimation() : DestinationAnimation(Common::Axis::Z) {}

    static void Reflect(engine::TypeBuilder<RotateAnimation>& type) {
        type.Base<DestinationAnimation>().Field("isEndPointMode", &RotateAnimation::isEndPointMode,
                                                true);
    }

protected:
    engine::Tween CreateTween() override;
    engine::Vector3 ComputeDestination() override;
    void SetEndPointMode(bool on) override { isEndPointMode = on; }
};

}  // namespace Velk::Animations
