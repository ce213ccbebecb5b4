// A particle effect on a game object: emits particles by rate and bursts from a shape, moves them
// (gravity, drag, spin), fades and sizes them over their life, and hands them to the renderer in
// world space. Owns its particles in a fixed pool of main.maxParticles; nothing outlives it.
//
// Stepping: once per frame in LateUpdate, by the frame's game time (so it follows the time scale),
// after Update, routines and tweens have moved its object. A system playing on awake starts from
// the beginning each time its object becomes active; deactivating it clears its particles.
//
// Scaling: the object's world scale stretches the emission shape only. Particle sizes, speeds and
// gravity are the same on a scaled object, and local-space particles follow the object's position
// and rotation but not its scale.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "engine/math/AnimationCurve.h"
#include "engine/render/particles/EmissionSchedule.h"
#include "engine/render/particles/Gradient.h"
#include "engine/render/particles/GradientField.h"
#include "engine/render/particles/ParticleEmission.h"
#include "engine/render/particles/ParticleMain.h"
#include "engine/render/particles/ParticlePool.h"
#include "engine/render/particles/ParticleRanges.h"
#include "engine/render/particles/ParticleShape.h"
#include "engine/render/particles/ParticleVertex.h"
#include "engine/scene/AnimationCurveField.h"
#include "engine/scene/Component.h"
#include "engine/scene/Reflection.h"

namespace engine {

class ParticleSystem : public Component {
    DELVE_TYPE(ParticleSystem)
public:
    static constexpr float kGravity = 9.81f;

    ParticleMain main;
    ParticleEmission emission;
    ParticleShape shape;
    // Times the start size, by the particle's age as a fraction of its lifetime (0 to 1); a curve
    // without keys leaves the size as it was born.
    AnimationCurve sizeOverLifetime;
    // Times the start colour, by the same age fraction; without keys the colour stays as born.
    Gradient colorOverLifetime;
    float drag = 0.0f;               // per second: speeds fall by a factor e^(-drag * t)
    FloatRange rotationSpeed{0.0f};  // degrees per second, drawn per particle

    static void Reflect(TypeBuilder<ParticleSystem>& type) {
        type.Field("main", &ParticleSystem::main)
            .Field("emission", &ParticleSystem::emission)
            .Field("shape", &ParticleSystem::shape)
            .Field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime)
            .Field("colorOverLifetime", &ParticleSystem::colorOverLifetime)
            .Field("drag", &ParticleSystem::drag)
            .Field("rotationSpeed", &ParticleSystem::rotationSpeed)
            .Field("additive", &ParticleSystem::additive_)
            .Operation("Play", &ParticleSystem::Play)
            .Operation("Stop", &ParticleSystem::StopEmitting)
            .Operation("StopAndClear", &ParticleSystem::StopAndClear)
            .Operation("Pause", &ParticleSystem::Pause)
            .Operation("Clear", &ParticleSystem::Clear)
            .Operation("Emit", &ParticleSystem::Emit)
            .Operation("Simulate", &ParticleSystem::Simulate);
    }

    // Starts a new pass from the beginning (after the start delay), keeping live particles; a
    // paused system resumes instead, and one already emitting carries on.
    void Play();
    // Stops emitting; live particles finish their lives unless `clear`. The stop action follows
    // once the last particle has gone.
    void Stop(bool clear = false);
    // Freezes the system where it is; Play resumes it.
    void Pause();
    void Clear();
    // Makes `count` particles now (as many as there is room for), playing or not.
    void Emit(int count);
    // Advances the system by `seconds` at once (in steps of at most 0.02 s, at most 10000 of them),
    // as if that much game time had passed; also while paused.
    void Simulate(float seconds);

    bool isPlaying() const { return state_ == State::Playing; }
    bool isPaused() const { return state_ == State::Paused; }
    bool isStopped() const { return state_ == State::Stopped; }
    bool isEmitting() const { return state_ != State::Stopped && emitting_; }
    int particleCount() const { return pool_.count(); }
    // Playing (or paused), or still showing particles.
    bool IsAlive() const { return state_ != State::Stopped || pool_.count() > 0; }
    // Seconds into the current pass.
    float time() const { return schedule_.time(); }

    // The live particles in world space with their current size, colour and turn. Valid until the
    // system next changes; the renderer reads it once per frame.
    std::span<const ParticleVertex> RenderParticles() const;
    bool additive() const { return additive_; }  // drawn with additive blending, else alpha
    void SetAdditive(bool additive) { additive_ = additive; }

    // Every enabled system of an active object, in the order they were enabled: what the
    // renderer draws, without searching the scene each frame.
    static std::span<ParticleSystem* const> allSystems();

    // Leaves the list of enabled ones even when freed without being disabled first.
    ~ParticleSystem() override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    enum class State { Stopped, Playing, Paused };
    class Spawner;

    void StopEmitting() { Stop(false); }
    void StopAndClear() { Stop(true); }
    void Restart();
    void Advance(float seconds);
    void Finish();
    void FitPool();

    ParticlePool pool_;
    mutable std::vector<ParticleVertex> vertices_;  // reserved to the pool's capacity
    EmissionSchedule schedule_;
    State state_ = State::Stopped;
    bool emitting_ = false;
    bool additive_ = false;
    Vector3 previousPosition_{0.0f};  // where the object was at the end of the last step
    std::ptrdiff_t listSlot_ = -1;
};

}  // namespace engine
