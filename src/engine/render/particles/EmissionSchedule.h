// The playing clock of a particle system: the start delay, passes of `duration` seconds (repeated
// when looping), the steady rate and the bursts. Owned by its ParticleSystem; it only decides when
// particles are born and leaves making them to an EmissionSink.
#pragma once

#include <vector>

#include "engine/render/particles/ParticleEmission.h"
#include "engine/render/particles/ParticleMain.h"

namespace engine {

class Random;

class EmissionSink {
public:
    // One particle born `age` seconds before the end of the step being advanced. False when there
    // is no room for it: the rest of that emission is dropped.
    virtual bool Emit(float age) = 0;

protected:
    ~EmissionSink() = default;
};

class EmissionSchedule {
public:
    // Rewinds to the start of a pass, to begin after `delaySeconds`.
    void Restart(float delaySeconds);
    // Moves the clock on by `seconds`, emitting what falls due. Frame steps add up a hair short of
    // round numbers, so anything due within a small margin counts as due. Returns false once a
    // pass of a system that does not loop has ended: from then on nothing more is emitted.
    bool Advance(const ParticleMain& main, const ParticleEmission& emission, float seconds,
                 Random& random, EmissionSink& sink);

    // Seconds into the current pass (0 during the start delay).
    float time() const { return static_cast<float>(time_); }
    bool finished() const { return finished_; }

private:
    void EmitAtRate(float rate, double length, double untilStepEnd, EmissionSink& sink);
    void EmitBursts(const ParticleEmission& emission, double duration, double from, double length,
                    double untilStepEnd, Random& random, EmissionSink& sink);

    double delayLeft_ = 0.0;
    double time_ = 0.0;
    double rateCarry_ = 0.0;             // particles owed by the rate, carried across steps
    std::vector<int> burstCyclesFired_;  // per burst, in this pass
    bool finished_ = false;
};

}  // namespace engine
