// When a particle system makes particles: a steady rate per second and bursts at set times of each
// pass. A record of the ParticleSystem component; EmissionSchedule turns it into emissions.
#pragma once

#include <vector>

#include "engine/render/particles/ParticleRanges.h"
#include "engine/scene/Reflection.h"

namespace engine {

// `count` particles at `time` seconds into each pass, repeated `cycles` times `interval` seconds
// apart (0 cycles: repeated until the pass ends). Only times from 0 up to, not including, the
// pass's duration ever fire.
struct ParticleBurst {
    float time = 0.0f;
    CountRange count{30};
    int cycles = 1;
    float interval = 0.01f;  // a repeating burst needs a positive interval, or it fires once

    static void Reflect(TypeBuilder<ParticleBurst>& type) {
        type.Field("time", &ParticleBurst::time)
            .Field("count", &ParticleBurst::count)
            .Field("cycles", &ParticleBurst::cycles)
            .Field("interval", &ParticleBurst::interval);
    }
};

struct ParticleEmission {
    float rateOverTime = 10.0f;  // particles per second of playing time
    std::vector<ParticleBurst> bursts;

    static void Reflect(TypeBuilder<ParticleEmission>& type) {
        type.Field("rateOverTime", &ParticleEmission::rateOverTime)
            .Field("bursts", &ParticleEmission::bursts);
    }
};

}  // namespace engine
