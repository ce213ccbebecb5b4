/*
 * Turns step lengths into particle births. Advance uses up the start delay, then cuts the rest of
 * the step into segments that end at a pass boundary or at the end of the step. For each segment
 * EmitAtRate and then EmitBursts report births to the sink, as ages measured back from the end of
 * the whole step. The pass time, the owed fraction and the burst counters live on between calls,
 * and once a pass without looping has ended, only Restart gets emission going again.
 */
#include "engine/render/particles/EmissionSchedule.h"

#include <algorithm>
#include <cmath>

#include "engine/time/Time.h"

namespace engine {

namespace {

constexpr double kTimeMargin = Time::kDueMargin;
constexpr double kCountMargin = 1e-4;  // of one particle
// Shorter repeat intervals would only spin through cycles faster than any frame shows them.
constexpr double kMinimumBurstInterval = 1e-3;

}  // namespace

void EmissionSchedule::Restart(float delaySeconds) {
    // Written so that a negative or NaN delay becomes 0.
    delayLeft_ = delaySeconds > 0.0f ? delaySeconds : 0.0;
    time_ = 0.0;
    rateCarry_ = 0.0;
    std::fill(burstCyclesFired_.begin(), burstCyclesFired_.end(), 0);
    finished_ = false;
}

bool EmissionSchedule::Advance(const ParticleMain& main, const ParticleEmission& emission,
                               float seconds, Random& random, EmissionSink& sink) {
    if (finished_) {
        return false;
    }
    // Counters match bursts by index, so a list of another length starts them all from 0, as does
    // the first call.
    if (burstCyclesFired_.size() != emission.bursts.size()) {
        burstCyclesFired_.assign(emission.bursts.size(), 0);
    }
    double left = seconds > 0.0f ? seconds : 0.0;
    if (delayLeft_ > 0.0) {
        const double waited = std::min(left, delayLeft_);
        delayLeft_ -= waited;
        left -= waited;
        if (delayLeft_ > kTimeMargin) {
            return true;
        }
        // The rest of the step plays at once: with 0.1 s of delay left, a 0.25 s step plays 0.15
        // s.
        delayLeft_ = 0.0;
    }
    const double duration = main.EffectiveDuration();
    while (left > 0.0) {
        // With a duration of 5, time_ at 4.9 and 0.25 left, the segments are 0.1 and 0.15. The
        // lower bound matters when the duration has shrunk below time_: the pass then ends without
        // using up any of the step.
        const double length = std::clamp(duration - time_, 0.0, left);
        // Emissions report their age at the end of the whole step, which is `left` from here.
        EmitAtRate(emission.rateOverTime, length, left, sink);
        EmitBursts(emission, duration, time_, length, left, random, sink);
        time_ += length;
        left -= length;
        if (time_ + kTimeMargin >= duration) {
            if (!main.looping) {
                time_ = duration;
                finished_ = true;
                return false;
            }
            // rateCarry_ is kept here, so a fraction owed at the end of one pass counts towards
            // the next.
            time_ = 0.0;
            std::fill(burstCyclesFired_.begin(), burstCyclesFired_.end(), 0);
        }
    }
    return true;
}

void EmissionSchedule::EmitAtRate(float rate, double length, double untilStepEnd,
                                  EmissionSink& sink) {
    if (!(rate > 0.0f) || length <= 0.0) {
        return;
    }
    const double owedBefore = rateCarry_;
    rateCarry_ += rate * length;
    // At 10 per second, 0.7 owed plus a 0.05 s segment makes 1.2: one is born 0.03 s into the
    // segment and 0.2 stays owed.
    const double due = std::floor(rateCarry_ + kCountMargin);
    rateCarry_ -= due;
    for (double k = 1.0; k <= due; k += 1.0) {
        // The moment the k-th owed particle came due inside this segment.
        const double sinceSegmentStart = std::clamp((k - owedBefore) / rate, 0.0, length);
        // The refused particles have already left the carry, so they do not pile up and burst out
        // later.
        if (!sink.Emit(static_cast<float>(untilStepEnd - sinceSegmentStart))) {
            return;
        }
    }
}

void EmissionSchedule::EmitBursts(const ParticleEmission& emission, double duration, double from,
                                  double length, double untilStepEnd, Random& random,
                                  EmissionSink& sink) {
    const double to = from + length;
    for (std::size_t i = 0; i < emission.bursts.size(); ++i) {
        const ParticleBurst& burst = emission.bursts[i];
        const bool repeats = burst.interval > 0.0f;
        const bool endless = repeats && burst.cycles <= 0;
        const int cycles = repeats ? burst.cycles : 1;
        const double interval = std::max<double>(burst.interval, kMinimumBurstInterval);
        int& fired = burstCyclesFired_[i];
        while (endless || fired < cycles) {
            // At time 1, interval 0.5 and 3 cycles in a pass of 2 s, bursts fire at 1 and 1.5 but
            // not at 2. The check against the duration is also what ends an endless burst.
            const double at = static_cast<double>(burst.time) + fired * interval;
            // A time at the very end of a pass belongs to the start of the next one.
            if (at + kTimeMargin >= duration || at > to + kTimeMargin) {
                break;
            }
            // Counted before emitting, so a cycle that the margin fired slightly early, or that
            // the sink cut short, does not fire again in this pass.
            ++fired;
            const double age = untilStepEnd - std::clamp(at - from, 0.0, length);
            const int count = burst.count.Draw(random);
            for (int n = 0; n < count; ++n) {
                if (!sink.Emit(static_cast<float>(age))) {
                    break;
                }
            }
        }
    }
}

}  // namespace engine
