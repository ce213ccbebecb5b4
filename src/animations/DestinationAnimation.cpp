/*
 * Keeps one destination per built tween: computed on first request, dropped by ForgetDestination
 * before a rebuild, and held for good once SetEndPoint has fixed it.
 */
#include "animations/DestinationAnimation.h"

#include "utilities/VelkMath.h"

namespace Velk::Animations {

engine::Vector3 DestinationAnimation::CalculatedDestination() {
    if (!_calculatedDestination) {
        _calculatedDestination = ComputeDestination();
    }
    return *_calculatedDestination;
}

VelkAnimation& DestinationAnimation::SetEndPoint(engine::Vector3 endPoint) {
    _calculatedDestination = endPoint;
    SetEndPointMode(true);
    // Without this flag the next ForgetDestination would discard the caller's point and
    // ComputeDestination would replace it.
    _isCustomDestination = true;
    return *this;
}

void DestinationAnimation::ForgetDestination() {
    if (!_isCustomDestination) {
        _calculatedDestination.reset();
    }
}

engine::Vector3 DestinationAnimation::RandomInsideEndPoints() const {
    return Utilities::VelkMath::RandomPointInsideBox(_endPoint, _endPoint2);
}

}  // namespace Velk::Animations
