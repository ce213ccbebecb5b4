#include "GeneratorStage.h"

#include "engine/time/Random.h"
#include "engine/time/Time.h"
#include "rocks/RockBaker.h"

namespace rocktool {
namespace {

// Game seconds after which a bake that has not delivered is given up on: many times the wait
// the bake itself takes.
constexpr double kBakeTimeout = 20.0 * RockTools::RockBaker::kSettleSeconds;

}  // namespace

RockTools::RockGenerator& CreateGenerator(engine::Scene& scene, std::uint32_t seed,
                                          std::span<const SettingValue> settings) {
    engine::GameObject& object = scene.CreateGameObject("Rock Generator");
    auto& generator = object.AddComponent<RockTools::RockGenerator>();
    engine::Random::Instance().InitState(seed);
    generator.Setup();
    ApplySettings(generator, settings);
    SettleLayout(generator);
    return generator;
}

void Reseed(RockTools::RockGenerator& generator, std::uint32_t seed) {
    engine::Random::Instance().InitState(seed);
    generator.Randomize();
    SettleLayout(generator);
}

PendingBake::PendingBake(RockTools::RockGenerator& generator)
    : startedAt_(engine::Time::Instance().frameTime()) {
    SettleLayout(generator);
    // The baker stores nothing at the path; the tool exports the mesh itself.
    job_ = generator.Bake("");
    if (engine::MeshFilter* target = job_.target.Get()) {
        before_ = target->sharedMesh();
    }
}

std::shared_ptr<engine::Mesh> PendingBake::Result() const {
    engine::MeshFilter* target = job_.target.Get();
    if (target == nullptr || !job_.routine.IsSet() || target->IsRoutineRunning(job_.routine)) {
        return nullptr;
    }
    // A failed bake leaves the holder's mesh as it was.
    const std::shared_ptr<engine::Mesh>& mesh = target->sharedMesh();
    return mesh != before_ ? mesh : nullptr;
}

bool PendingBake::Failed() const {
    engine::MeshFilter* target = job_.target.Get();
    if (target == nullptr || !job_.routine.IsSet()) {
        return true;
    }
    return !target->IsRoutineRunning(job_.routine)
               ? Result() == nullptr
               : engine::Time::Instance().frameTime() - startedAt_ > kBakeTimeout;
}

engine::GameObject* PendingBake::target() const {
    engine::MeshFilter* holder = job_.target.Get();
    return holder != nullptr ? &holder->gameObject() : nullptr;
}

}  // namespace rocktool
