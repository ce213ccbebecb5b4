// Shared part of the animations that head for a 3D destination (movement, rotation): the end
// point or box designers set, the axis mode, and the destination computed once per built tween
// unless a caller fixed it with SetEndPoint.
#pragma once

#include <optional>

#include "animations/VelkAnimation.h"
#include "utilities/Axis.h"

namespace Velk::Animations {

class DestinationAnimation : public VelkAnimation {
    DELVE_TYPE(DestinationAnimation)
public:
    Common::Axis _axis = Common::Axis::X;
    engine::Vector3 _endPoint{0.0f};
    engine::Vector3 _endPoint2{0.0f};  // the far corner of the random box
    std::optional<engine::Vector3> _calculatedDestination;
    bool _isCustomDestination = false;

    static void Reflect(engine::TypeBuilder<DestinationAnimation>& type) {
        type.Base<VelkAnimation>()
            .Field("_axis", &DestinationAnimation::_axis, Common::Axis::X)
            .Field("_endPoint", &DestinationAnimation::_endPoint)
            .Field("_endPoint2", &DestinationAnimation::_endPoint2);
    }

    engine::Vector3 CalculatedDestination();
    void SetCalculatedDestination(engine::Vector3 destination) {
        _calculatedDestination = destination;
    }
    // The destination from now on, in end-point mode; kept when the tween is rebuilt.
    VelkAnimation& SetEndPoint(engine::Vector3 endPoint) override;

protected:
    explicit DestinationAnimation(Common::Axis defaultAxis) { _axis = defaultAxis; }
    // The destination a subclass computes when none is stored.
    virtual engine::Vector3 ComputeDestination() = 0;
    virtual void SetEndPointMode(bool on) = 0;
    // Forgets the destination before a tween is built, unless a caller fixed it.
    void ForgetDestination();
    engine::Vector3 RandomInsideEndPoints() const;
};

}  // namespace Velk::Animations
