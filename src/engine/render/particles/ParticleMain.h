// The main settings of a particle system: how long one pass lasts and whether it repeats, what
// every particle starts with, gravity, the space particles live in, the pool size and what
// happens to the object once the system has finished. A record of the ParticleSystem component.
#pragma once

#include <string_view>

#include "engine/render/particles/ParticleRanges.h"
#include "engine/scene/Reflection.h"

namespace engine {

// Local: particles ride along with the object as it moves and turns. World: once emitted they
// stay where they were born, whatever the object does.
enum class SimulationSpace { Local = 0, World = 1 };
bool EnumFromName(std::string_view name, SimulationSpace& out);

// What the system does to its object once it has stopped and its last particle has died:
// nothing, deactivate the object, or destroy it (effects spawned by gameplay clean up that way).
enum class ParticleStopAction { None = 0, Disable = 1, Destroy = 2 };
bool EnumFromName(std::string_view name, ParticleStopAction& out);

struct ParticleMain {
    float duration = 5.0f;  // seconds of one pass; at least kMinimumDuration
    bool looping = true;
    bool prewarm = false;  // a looping system starts as if one whole pass had already played
    FloatRange startDelay{0.0f};
    FloatRange startLifetime{5.0f};
    FloatRange startSpeed{5.0f};
    FloatRange startSize{1.0f};
    FloatRange startRotation{0.0f};  // degrees
    ColorRange startColor;
    float gravityModifier = 0.0f;  // times world gravity, 9.81 units/s² down the world's Y
    SimulationSpace simulationSpace = SimulationSpace::Local;
    int maxParticles = 1000;  // clamped to 0..kParticleLimit
    bool playOnAwake = true;  // plays from the start every time the object becomes active
    ParticleStopAction stopAction = ParticleStopAction::None;

    static constexpr float kMinimumDuration = 0.05f;
    static constexpr int kParticleLimit = 100000;

    float EffectiveDuration() const {
        return duration > kMinimumDuration ? duration : kMinimumDuration;
    }
    int EffectiveMaxParticles() const;

    static void Reflect(TypeBuilder<ParticleMain>& type) {
        type.Field("duration", &ParticleMain::duration)
            .Field("looping", &ParticleMain::looping)
            .Field("prewarm", &ParticleMain::prewarm)
            .Field("startDelay", &ParticleMain::startDelay)
            .Field("startLifetime", &ParticleMain::startLifetime)
            .Field("startSpeed", &ParticleMain::startSpeed)
            .Field("startSize", &ParticleMain::startSize)
            .Field("startRotation", &ParticleMain::startRotation)
            .Field("startColor", &ParticleMain::startColor)
            .Field("gravityModifier", &ParticleMain::gravityModifier)
            .Field("simulationSpace", &ParticleMain::simulationSpace)
            .Field("maxParticles", &ParticleMain::maxParticles)
            .Field("playOnAwake", &ParticleMain::playOnAwake)
            .Field("stopAction", &ParticleMain::stopAction);
    }
};

}  // namespace engine
