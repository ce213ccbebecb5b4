// Moves its target (world or local position) to a destination: an end point, a point drawn in
// the box between two end points, or CalculatedTo along an axis. With _isHalf the move is centred
// on where the target starts.
#pragma once

#include "animations/DestinationAnimation.h"

namespace Velk::Animations {

class MovementAnimation : public DestinationAnimation {
    DELVE_TYPE(MovementAnimation)
public:
    bool _isHalf = false;
    bool _recalculateEveryLoop = false;
    bool isEndPointModee = true;

    MovementAnimation() : DestinationAnimation(Common::Axis::X) {}

    static void Reflect(engine::TypeBuilder<MovementAnimation>& type) {
        type.Base<DestinationAnimation>()
            .Field("_isHalf", &MovementAnimation::_isHalf, false)
            .Field("_recalculateEveryLoop", &MovementAnimation::_recalculateEveryLoop, false)
            .Field("isEndPointModee", &MovementAnimation::isEndPointModee, true);
    }

protected:
    engine::Tween CreateTween() override;
    void OnBeforeFirstPlayAndInit() override;
    engine::Vector3 ComputeDestination() override;
    void SetEndPointMode(bool on) override { isEndPointModee = on; }
};

}  // namespace Velk::Animations
