/*
 * Computes a tween's value at one moment from its slot, a loop number and two fractions, leaving
 * the slot unchanged. EaseOf turns the linear fraction into the eased progress, and Evaluate takes
 * both and picks a formula by shape. Incremental loops first shift both ends by the distance
 * already covered. The other helpers add a value to a start and choose the nearest Euler end.
 */
#include "engine/tween/TweenEvaluate.h"

#include <cmath>

#include "engine/tween/JumpHeight.h"
#include "engine/tween/PunchOffset.h"
#include "engine/tween/ShakeOffset.h"

namespace engine::detail {
namespace {

using V3 = TweenValueTraits<Vector3>;
using Q = TweenValueTraits<Quaternion>;

// Exact at both ends, unlike a + (b - a) * p.
TweenValue Lerp(const TweenValue& a, const TweenValue& b, float p, int components) {
    // Components past the count keep the values of `a`.
    TweenValue result = a;
    for (int i = 0; i < components; ++i) {
        const auto c = static_cast<std::size_t>(i);
        result[c] = a[c] * (1.0f - p) + b[c] * p;
    }
    return result;
}

// Each loop of an incremental tween runs from where the previous one ended.
void ShiftByLoops(const TweenSlot& slot, std::int64_t loop, TweenValue& a, TweenValue& b) {
    if (slot.options.loopType != LoopType::Incremental || loop <= 0) {
        return;
    }
    const int components = ComponentCount(slot.valueType);
    const auto loops = static_cast<float>(loop);
    for (int i = 0; i < components; ++i) {
        const auto c = static_cast<std::size_t>(i);
        // Taken before either end moves. From 0 to 10, loop 2 shifts by 20 and runs from 20 to 30.
        const float shift = (b[c] - a[c]) * loops;
        a[c] += shift;
        b[c] += shift;
    }
}

Quaternion TurnPower(const Quaternion& turn, std::int64_t times) {
    return glm::angleAxis(glm::angle(turn) * static_cast<float>(times), glm::axis(turn));
}

TweenValue Slerp(const TweenSlot& slot, std::int64_t loop, float p) {
    Quaternion a = Q::Unpack(slot.start);
    Quaternion b = Q::Unpack(slot.end);
    if (slot.options.loopType == LoopType::Incremental && loop > 0) {
        // The turn leads from a to b, so applying it once per finished loop chains the loops: 0 to
        // 90 degrees becomes 90 to 180 in loop 1.
        const Quaternion turn = TurnPower(b * glm::inverse(a), loop);
        a = turn * a;
        b = turn * b;
    }
    // Progress outside 0 to 1 from an overshooting ease stops at the ends here, whereas Lerp
    // carries on past them.
    if (p <= 0.0f) {
        return Q::Pack(a);
    }
    if (p >= 1.0f) {
        return Q::Pack(b);
    }
    return Q::Pack(glm::slerp(a, b, p));
}

// A vibration offset applied to the start: added to positions and scales, turned onto rotations.
TweenValue Offset(const TweenSlot& slot, Vector3 offset) {
    if (slot.valueType == TweenValueType::Quaternion) {
        // Multiplied on the right, so the offset turns about the start's own axes.
        return Q::Pack(Q::Unpack(slot.start) * Euler(offset));
    }
    return V3::Pack(V3::Unpack(slot.start) + offset);
}

}  // namespace

TweenValue Evaluate(const TweenSlot& slot, std::int64_t loop, float fraction, float progress) {
    switch (slot.shape) {
        case TweenShape::Lerp: {
            TweenValue a = slot.start;
            TweenValue b = slot.end;
            ShiftByLoops(slot, loop, a, b);
            return Lerp(a, b, progress, ComponentCount(slot.valueType));
        }
        case TweenShape::Slerp:
            return Slerp(slot, loop, progress);
        // Punch and shake ignore the loop number, so incremental loops repeat in place.
        case TweenShape::Punch:
            return Offset(slot, PunchOffset(V3::Unpack(slot.input), slot.motion.oscillations,
                                            slot.motion.elasticity, progress));
        case TweenShape::Shake: {
            const ShakeShape shape{V3::Unpack(slot.input), slot.motion.shakePoints,
                                   slot.motion.randomness, slot.motion.fadeOut, slot.motion.seed};
            return Offset(slot, ShakeOffset(shape, progress));
        }
        case TweenShape::Jump: {
            TweenValue a = slot.start;
            TweenValue b = slot.end;
            ShiftByLoops(slot, loop, a, b);
            TweenValue position = Lerp(a, b, progress, 3);
            // The height follows linear time while the path follows the ease, so easing does not
            // distort the hops.
            position[1] += JumpHeight(slot.motion.power, slot.motion.jumps, fraction);
            return position;
        }
    }
    return slot.start;
}

float EaseOf(const TweenSlot& slot, float fraction) {
    // Without keys, the curve is skipped and the built-in ease lookup answers.
    if (slot.options.ease == Ease::Custom && slot.curve.length() > 0) {
        return EaseValue(slot.curve, fraction);
    }
    return EaseValue(slot.options.ease, fraction, slot.options.easeParams);
}

TweenValue Combine(const TweenSlot& slot, const TweenValue& start, const TweenValue& value) {
    if (slot.valueType == TweenValueType::Quaternion) {
        return Q::Pack(Q::Unpack(start) * Q::Unpack(value));
    }
    TweenValue sum = start;
    for (std::size_t i = 0; i < sum.size(); ++i) {
        sum[i] += value[i];
    }
    return sum;
}

TweenValue ShortestEulerEnd(const TweenValue& start, const TweenValue& end) {
    TweenValue shortest = end;
    for (std::size_t i = 0; i < 3; ++i) {
        // From 350 to 10 the difference of -340 becomes 20, so the end is 370.
        float turn = std::remainder(end[i] - start[i], 360.0f);
        // An exact half turn always goes the positive way.
        if (turn <= -180.0f) {
            turn += 360.0f;
        }
        shortest[i] = start[i] + turn;
    }
    return shortest;
}

}  // namespace engine::detail
