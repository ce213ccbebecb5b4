#include "utilities/RangeCurve.h"

namespace Velk::Utilities {

float RangeCurve::Compute(float value) const {
    const float min = Min();
    const float max = Max();
    if (value < min) {
        return curve.Evaluate(0.0f) * factor;
    }
    if (value > max) {
        return curve.Evaluate(1.0f) * factor;
    }
    const float t = max > min ? (value - min) / (max - min) : 0.0f;
    return curve.Evaluate(t * factor);
}

void RangeCurve::Reflect(engine::TypeBuilder<RangeCurve>& type) {
    // A record's defaults are its member initialisers; content overrides what it names.
    type.Field("factor", &RangeCurve::factor)
        .Field("curve", &RangeCurve::curve)
        .Field("range", &RangeCurve::range);
}

}  // namespace Velk::Utilities
