// Time arithmetic of one tween slot: its length over all loops and which loop a play head is in.
// Internal to the tween engine.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/time/Time.h"
#include "engine/tween/TweenSlot.h"

namespace engine::detail {

// Accumulated frame steps land a hair short of round numbers (50 x 0.02 s < 1 s in floats).
inline constexpr double kTimeMargin = Time::kDueMargin;

inline bool IsEndless(const TweenSlot& slot) {
    return slot.options.loops < 0;
}

// Seconds after the delay over all loops; infinite for endless loops.
inline double TotalDuration(const TweenSlot& slot) {
    if (IsEndless(slot)) {
        return std::numeric_limits<double>::infinity();
    }
    return slot.duration * static_cast<double>(slot.options.loops);
}

// What a tween occupies in a sequence: its delay and all its loops.
inline double Span(const TweenSlot& slot) {
    return static_cast<double>(slot.options.delay) + TotalDuration(slot);
}

// Loops finished when the play head is at `position`.
inline std::int64_t LoopsDone(const TweenSlot& slot, double position) {
    if (slot.duration <= 0.0) {
        return slot.complete ? std::max(slot.options.loops, 1) : 0;
    }
    const double done = std::floor((position + kTimeMargin) / slot.duration);
    if (IsEndless(slot)) {
        return static_cast<std::int64_t>(done);
    }
    return std::min(static_cast<std::int64_t>(done), static_cast<std::int64_t>(slot.options.loops));
}

}  // namespace engine::detail
