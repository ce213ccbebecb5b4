/*
 * Advances the clocks once per frame and hands out fixed steps from an accumulator. BeginFrame
 * comes first, then FixedStepsDue, then one BeginFixedStep and EndFixedStep pair per step due.
 */
#include "engine/time/Time.h"

#include <algorithm>

namespace engine {

void Time::SetFixedDeltaTime(float seconds) {
    if (seconds > 0.0f) {
        fixedDeltaTime_ = seconds;
    }
}

void Time::BeginFrame(float unscaledSeconds) {
    const float clamped = std::clamp(unscaledSeconds, 0.0f, kMaximumDeltaTime);
    ++frameCount_;
    unscaledDeltaTime_ = clamped;
    unscaledTime_ += clamped;
    deltaTime_ = clamped * timeScale_;
    time_ += deltaTime_;
    // Fed with scaled time, so a time scale of 0 also stops the fixed steps.
    fixedAccumulator_ += deltaTime_;
}

int Time::FixedStepsDue() {
    // A tiny epsilon keeps 0.02 s frames from drifting into a skipped step through rounding.
    const double step = fixedDeltaTime_;
    // With 0.02 s steps, 0.05 s accumulated gives 2 steps and leaves about 0.01 s for later
    // frames.
    const int due = static_cast<int>((fixedAccumulator_ + 1e-9) / step);
    fixedAccumulator_ -= due * step;
    // The epsilon can grant a step slightly early, which leaves a tiny negative remainder.
    if (fixedAccumulator_ < 0.0) {
        fixedAccumulator_ = 0.0;
    }
    return due;
}

void Time::BeginFixedStep() {
    inFixedStep_ = true;
    fixedTime_ += fixedDeltaTime_;
}

void Time::EndFixedStep() {
    inFixedStep_ = false;
}

}  // namespace engine
