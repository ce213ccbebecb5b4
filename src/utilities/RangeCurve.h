// A curve over a value range, set by the level designer: values inside the range are mapped onto
// the curve's input 0..1 (scaled by factor); values outside it give the curve's ends scaled by
// factor. The range's two components may come in either order.
#pragma once

#include "engine/math/AnimationCurve.h"
#include "engine/math/Math.h"
#include "engine/scene/AnimationCurveField.h"
#include "engine/scene/Reflection.h"

namespace Velk::Utilities {

struct RangeCurve {
    DELVE_TYPE(RangeCurve)
public:
    float factor = 1.0f;
    engine::AnimationCurve curve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    engine::Vector2 range{0.0f, 1.0f};

    float Min() const { return range.x < range.y ? range.x : range.y; }
    float Max() const { return range.x < range.y ? range.y : range.x; }
    // A range of zero width maps its one value onto the curve's start.
    float Compute(float value) const;

    static void Reflect(engine::TypeBuilder<RangeCurve>& type);
};

}  // namespace Velk::Utilities
