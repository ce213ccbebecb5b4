/*
 * Steps a particle effect through time. LateUpdate and Simulate both go through Advance, which
 * moves the live particles, lets the schedule call back into Spawner for new ones, drops the
 * expired and finishes the system once emission has ended and the pool is empty. RenderParticles
 * turns the pool into world-space vertices on request. Particles are stored in the space
 * main.simulationSpace names, so spawning, gravity and rendering must agree on it.
 */
#include "engine/render/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/render/ActiveList.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneApi.h"
#include "engine/scene/Transform.h"
#include "engine/time/Random.h"
#include "engine/time/Time.h"

namespace engine {

namespace {

constexpr float kSimulateStep = 0.02f;
constexpr int kMostSimulateSteps = 10000;

// Where the emitter is this step, and gravity as the simulation space sees it.
struct EmitterFrame {
    Vector3 position{0.0f};
    Quaternion rotation = kIdentityRotation;
    Vector3 scale{1.0f};
    Vector3 gravity{0.0f};  // in the simulation space
};

void Integrate(Particle& particle, float seconds, Vector3 gravity, float drag) {
    // Exact for constant gravity; drag then takes its share of the speed over the same time.
    particle.position += particle.velocity * seconds + 0.5f * gravity * seconds * seconds;
    // Must follow the position update, which needs the speed from the start of the interval.
    particle.velocity += gravity * seconds;
    if (drag > 0.0f) {
        // An exponential gives the same total loss however the time is split: drag 1 over 0.02 s
        // keeps about 98% of the speed.
        particle.velocity *= std::exp(-drag * seconds);
    }
    particle.rotation += particle.rotationSpeed * seconds;
    particle.age += seconds;
}

}  // namespace

// Makes the particles the schedule asks for, born where the emitter was at that moment of the step.
class ParticleSystem::Spawner final : public EmissionSink {
public:
    Spawner(ParticleSystem& system, const EmitterFrame& frame, float stepSeconds)
        : system_(system), frame_(frame), stepSeconds_(stepSeconds) {}

    // `age` is how long before the end of the step the particle was born. Returns false, with
    // nothing drawn from Random, when the pool is full.
    bool Emit(float age) override {
        ParticlePool& pool = system_.pool_;
        if (pool.full()) {
            return false;
        }
        Random& random = Random::Instance();
        const ParticleMain& main = system_.main;
        const ParticleSpawn spawn = system_.shape.Sample(frame_.scale, random);
        Particle& particle = pool.Add();
        particle.lifetime = main.startLifetime.Draw(random);
        const float speed = main.startSpeed.Draw(random);
        particle.size = main.startSize.Draw(random);
        particle.rotation = main.startRotation.Draw(random);
        particle.color = main.startColor.Draw(random);
        particle.rotationSpeed = system_.rotationSpeed.Draw(random);
        if (main.simulationSpace == SimulationSpace::World) {
            // A moving emitter leaves a trail instead of dropping each step's particles in a lump.
            const float along = stepSeconds_ > 0.0f ? 1.0f - age / stepSeconds_ : 1.0f;
            const Vector3 origin =
                glm::mix(system_.previousPosition_, frame_.position, std::clamp(along, 0.0f, 1.0f));
            particle.position = origin + frame_.rotation * spawn.position;
            particle.velocity = frame_.rotation * spawn.direction * speed;
        } else {
            particle.position = spawn.position;
            particle.velocity = spawn.direction * speed;
        }
        // Catches the newborn up with the end of the step, as Advance has already moved the older
        // particles.
        Integrate(particle, std::max(age, 0.0f), frame_.gravity, system_.drag);
        return true;
    }

private:
    ParticleSystem& system_;
    // Held by reference, so the frame must outlive the spawner.
    const EmitterFrame& frame_;
    float stepSeconds_;
};

namespace {

EmitterFrame FrameOf(const Transform& transform, const ParticleMain& main) {
    EmitterFrame frame;
    frame.position = transform.position();
    frame.rotation = transform.rotation();
    frame.scale = transform.lossyScale();
    const Vector3 worldGravity{0.0f, -ParticleSystem::kGravity * main.gravityModifier, 0.0f};
    // Local particles are rotated when rendered, so gravity is turned the opposite way here to
    // keep pulling down in the world. With the emitter rolled 180 degrees about Z, local gravity
    // points along +Y.
    frame.gravity = main.simulationSpace == SimulationSpace::World
                        ? worldGravity
                        : glm::inverse(frame.rotation) * worldGravity;
    return frame;
}

}  // namespace

void ParticleSystem::Play() {
    if (state_ == State::Paused) {
        state_ = State::Playing;
        return;
    }
    // A system that is playing but no longer emitting falls through and starts a new pass.
    if (state_ == State::Playing && emitting_) {
        return;
    }
    Restart();
}

void ParticleSystem::Restart() {
    FitPool();
    state_ = State::Playing;
    emitting_ = true;
    // Without this the first step would spread its particles from wherever the object was when the
    // system last ran.
    previousPosition_ = transform().position();
    // Prewarming applies to looping systems only; it skips the start delay and simulates one whole
    // duration before returning.
    const bool prewarm = main.prewarm && main.looping;
    schedule_.Restart(prewarm ? 0.0f : main.startDelay.Draw(Random::Instance()));
    if (prewarm) {
        Simulate(main.EffectiveDuration());
    }
}

void ParticleSystem::Stop(bool clear) {
    emitting_ = false;
    if (clear) {
        pool_.Clear();
    }
    // With particles left, Advance calls Finish after the last one expires. The state test keeps
    // the stop action from running again on a stopped system.
    if (state_ != State::Stopped && pool_.count() == 0) {
        Finish();
    }
}

void ParticleSystem::Pause() {
    if (state_ == State::Playing) {
        state_ = State::Paused;
    }
}

// Leaves state and emission alone, so an emitting system goes on filling the pool.
void ParticleSystem::Clear() {
    pool_.Clear();
}

void ParticleSystem::Emit(int count) {
    FitPool();
    const EmitterFrame frame = FrameOf(transform(), main);
    // The zero step places every particle at the object's current position, with no spreading
    // along its path.
    Spawner spawner(*this, frame, 0.0f);
    for (int i = 0; i < count; ++i) {
        if (!spawner.Emit(0.0f)) {
            return;
        }
    }
}

void ParticleSystem::Simulate(float seconds) {
    // Written as a negation so that NaN is turned away too.
    if (!(seconds > 0.0f)) {
        return;
    }
    // 0.05 s becomes 3 steps of about 0.0167 s. Beyond 200 s the count stays at 10000 and the
    // steps grow longer instead: 400 s runs in steps of 0.04 s.
    const float steps = std::clamp(std::ceil(seconds / kSimulateStep), 1.0f,
                                   static_cast<float>(kMostSimulateSteps));
    const float step = seconds / steps;
    for (int i = 0; i < static_cast<int>(steps); ++i) {
        Advance(step);
    }
}

std::span<const ParticleVertex> ParticleSystem::RenderParticles() const {
    const std::span<const Particle> particles = pool_.particles();
    vertices_.resize(particles.size());
    const bool local = main.simulationSpace == SimulationSpace::Local;
    const Vector3 origin = local ? transform().position() : Vector3(0.0f);
    const Quaternion rotation = local ? transform().rotation() : kIdentityRotation;
    const bool sized = !sizeOverLifetime.keys().empty();
    const bool tinted = !colorOverLifetime.IsEmpty();
    for (std::size_t i = 0; i < particles.size(); ++i) {
        const Particle& particle = particles[i];
        // Age 0.5 of a 2 s lifetime gives 0.25. A lifetime of zero counts as the end of life,
        // which avoids dividing by it.
        const float life = particle.lifetime > 0.0f
                               ? std::clamp(particle.age / particle.lifetime, 0.0f, 1.0f)
                               : 1.0f;
        ParticleVertex& vertex = vertices_[i];
        vertex.position = local ? origin + rotation * particle.position : particle.position;
        const float size = sized ? particle.size * sizeOverLifetime.Evaluate(life) : particle.size;
        // A curve may dip below zero; the quad's edge may not.
        vertex.size = std::max(size, 0.0f);
        vertex.color = particle.color;
        if (tinted) {
            const Color tint = colorOverLifetime.Evaluate(life);
            vertex.color = {vertex.color.r * tint.r, vertex.color.g * tint.g,
                            vertex.color.b * tint.b, vertex.color.a * tint.a};
        }
        vertex.rotationDegrees = particle.rotation;
    }
    return vertices_;
}

void ParticleSystem::Awake() {
    FitPool();
}

std::span<ParticleSystem* const> ParticleSystem::allSystems() {
    return ActiveList<ParticleSystem>::All();
}

ParticleSystem::~ParticleSystem() {
    ActiveList<ParticleSystem>::Remove(listSlot_, &ParticleSystem::listSlot_);
}

void ParticleSystem::OnEnable() {
    ActiveList<ParticleSystem>::Add(*this, listSlot_);
    if (main.playOnAwake) {
        Restart();
    }
}

// Sets the stopped state directly instead of calling Finish, so being disabled does not trigger
// the stop action.
void ParticleSystem::OnDisable() {
    ActiveList<ParticleSystem>::Remove(listSlot_, &ParticleSystem::listSlot_);
    pool_.Clear();
    state_ = State::Stopped;
    emitting_ = false;
}

void ParticleSystem::LateUpdate() {
    // Stopped systems advance as well, so that particles made by Emit while not playing still move
    // and expire.
    if (state_ != State::Paused) {
        Advance(Time::Instance().deltaTime());
    }
}

void ParticleSystem::Advance(float seconds) {
    if (!(seconds > 0.0f)) {
        return;
    }
    // Settings can change between steps, so the pool is fitted before anything touches its
    // particles.
    FitPool();
    const EmitterFrame frame = FrameOf(transform(), main);
    // Runs before emission: Spawner integrates its own newborns, and doing this later would move
    // them twice.
    for (Particle& particle : pool_.particles()) {
        Integrate(particle, seconds, frame.gravity, drag);
    }
    if (isEmitting()) {
        Spawner spawner(*this, frame, seconds);
        emitting_ = schedule_.Advance(main, emission, seconds, Random::Instance(), spawner);
    }
    // After emission, so a particle whose whole life fell within this step goes too.
    pool_.RemoveExpired();
    // Updated only after the spawner has used the old value as the start of the emitter's path.
    previousPosition_ = frame.position;
    if (state_ != State::Stopped && !emitting_ && pool_.count() == 0) {
        Finish();
    }
}

void ParticleSystem::Finish() {
    // Settled before the action, because deactivating the object can lead back into OnDisable.
    state_ = State::Stopped;
    emitting_ = false;
    switch (main.stopAction) {
        case ParticleStopAction::None:
            break;
        case ParticleStopAction::Disable:
            gameObject().SetActive(false);
            break;
        case ParticleStopAction::Destroy:
            engine::Destroy(gameObject());
            break;
    }
}

void ParticleSystem::FitPool() {
    const int capacity = main.EffectiveMaxParticles();
    if (capacity != pool_.capacity()) {
        pool_.SetCapacity(capacity);
        // Room for a full pool lets RenderParticles resize without allocating. A smaller capacity
        // leaves the larger buffer in place.
        vertices_.reserve(static_cast<std::size_t>(capacity));
    }
}

}  // namespace engine
