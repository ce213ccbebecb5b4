// The value a tween slot has at a point of its timeline, before it is written to its target.
// Internal to the tween engine.
#pragma once

#include <cstdint>

#include "engine/tween/TweenSlot.h"

namespace engine::detail {

// `fraction` is the linear time fraction of loop `loop` (after yoyo mirroring), `progress` the
// eased one.
TweenValue Evaluate(const TweenSlot& slot, std::int64_t loop, float fraction, float progress);
// The slot's ease at `fraction`: its curve for Ease::Custom (linear while the curve has no keys).
float EaseOf(const TweenSlot& slot, float fraction);
// `value` added to `start` the way the slot's value type adds: component-wise, or as a turn in
// the start's frame for quaternions.
TweenValue Combine(const TweenSlot& slot, const TweenValue& start, const TweenValue& value);
// An end for Euler angles that no axis reaches by turning more than 180 degrees from `start`.
TweenValue ShortestEulerEnd(const TweenValue& start, const TweenValue& end);

}  // namespace engine::detail
