// The clock of the running game: game time that follows the time scale, unscaled time, the frame
// delta and the fixed physics step. The application owns one and advances it once per frame.
#pragma once

#include <cstdint>

#include "engine/base/Service.h"

namespace engine {

class Time : public Service<Time> {
public:
    static constexpr const char* kServiceName = "Time";
    static constexpr float kDefaultFixedDeltaTime = 0.02f;
    // A long stall (a breakpoint, a slow load) is not replayed as a burst of fixed steps.
    static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;
    // Accumulated frame steps land a hair short of round numbers (50 x 0.02 s < 1 s in floats);
    // anything due within this margin counts as due.
    static constexpr double kDueMargin = 1e-5;

    // Seconds of game time since the game started; during fixed steps, the time of the step.
    double time() const { return inFixedStep_ ? fixedTime_ : time_; }
    // Game time of the current frame, also inside fixed steps (what routine waits count in).
    double frameTime() const { return time_; }
    double unscaledTime() const { return unscaledTime_; }
    // Scaled seconds of the frame; inside FixedUpdate the fixed step, as physics sees it.
    float deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    float fixedDeltaTime() const { return fixedDeltaTime_; }
    float timeScale() const { return timeScale_; }
    int targetFrameRate() const { return targetFrameRate_; }
    std::int64_t frameCount() const { return frameCount_; }
    bool inFixedTimeStep() const { return inFixedStep_; }

    // A negative scale is treated as 0: game time never runs backwards.
    void SetTimeScale(float scale) { timeScale_ = scale > 0.0f ? scale : 0.0f; }
    // Ignored unless positive.
    void SetFixedDeltaTime(float seconds);
    // -1 means "as the platform decides" (vsync in a window).
    void SetTargetFrameRate(int framesPerSecond) { targetFrameRate_ = framesPerSecond; }

    // Called by the frame loop.
    void BeginFrame(float unscaledSeconds);
    // Number of fixed steps due this frame; each is bracketed by Begin/EndFixedStep.
    int FixedStepsDue();
    void BeginFixedStep();
    void EndFixedStep();

private:
    double time_ = 0.0;
    double unscaledTime_ = 0.0;
    double fixedTime_ = 0.0;
    double fixedAccumulator_ = 0.0;
    float deltaTime_ = 0.0f;
    float unscaledDeltaTime_ = 0.0f;
    float fixedDeltaTime_ = kDefaultFixedDeltaTime;
    float timeScale_ = 1.0f;
    int targetFrameRate_ = -1;
    std::int64_t frameCount_ = 0;
    bool inFixedStep_ = false;
};

}  // namespace engine
