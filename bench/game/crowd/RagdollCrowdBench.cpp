// One physics step of a crowd's worst moment: a hundred stickmen of the game's template killed
// at once, their ragdolls falling and settling on the floor while a thousand living stickmen's
// trigger capsules move. The stickmen die the game's way, by their health, which wakes each
// ragdoll (alive, it stays out of the physics) and pushes it away from the attacker.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "GameSetup.h"
#include "ai/Health.h"
#include "engine/base/Log.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Scene.h"
#include "game/crowd/RagdollOperations.h"
#include "support/TestEngine.h"

namespace {

using engine::Vector3;

constexpr int kRagdolls = 100;
constexpr int kSettlingSteps = 150;  // three seconds: from the push until they lie still

std::string SceneText(int capsules) {
    std::string objects = R"({"name": "Floor", "position": [0, -0.5, 0], "components": [
        {"type": "BoxCollider", "fields": {"size": [80, 1, 80]}}]}, {"name": "Attacker"})";
    for (int i = 0; i < kRagdolls; ++i) {
        objects += R"(, {"name": "Figure", "position": [)" +
                   std::to_string((i % 10) * 1.5f - 7.0f) + ", 0, " +
                   std::to_string((i / 10) * 1.5f - 7.0f) +
                   R"(], "children": [{"template": "Stickman"}]})";
    }
    for (int i = 0; i < capsules; ++i) {
        objects += R"(, {"name": "Living", "layer": "Stickman", "position": [)" +
                   std::to_string((i % 40) * 0.8f - 16.0f) + ", 0.9, " +
                   std::to_string((i / 40) * 0.8f - 10.0f) + R"(], "components": [
            {"type": "Rigidbody", "fields": {"isKinematic": true}},
            {"type": "CapsuleCollider", "fields": {"isTrigger": true, "radius": 0.3, "height": 1.8}}]})";
    }
    return R"({"objects": [)" + objects + "]}";
}

// What the ragdolls' bodies are doing: how many are simulated (in the world and dynamic), how
// many of those are awake, and how high their centres of mass are on average.
struct RagdollCensus {
    int dynamic = 0;
    int awake = 0;
    float meanHeight = 0.0f;
};

RagdollCensus Census(const std::vector<Velk::RagdollOperations*>& ragdolls) {
    RagdollCensus census;
    float heights = 0.0f;
    for (const Velk::RagdollOperations* ragdoll : ragdolls) {
        for (const engine::Ref<engine::Rigidbody>& body : ragdoll->rbs()) {
            if (!body || !body->IsInWorld() || body->isKinematic()) {
                continue;
            }
            ++census.dynamic;
            census.awake += body->IsSleeping() ? 0 : 1;
            heights += body->worldCenterOfMass().y;
        }
    }
    census.meanHeight = census.dynamic > 0 ? heights / static_cast<float>(census.dynamic) : 0.0f;
    return census;
}

void BM_RagdollCrowdSettlingStep(benchmark::State& state) {
    engine::Log::SetStderrEnabled(false);
    engine::testing::TestEngine engine(DELVE_CONTENT_DIR, RegisterGameTypes);
    engine.physics().ApplySettings(engine.content().LoadSettings<engine::PhysicsSettings>());
    engine::Scene& scene = engine.LoadText(SceneText(static_cast<int>(state.range(0))));
    engine.Step(5);
    std::vector<engine::Transform*> living;
    engine::GameObject* attacker = nullptr;
    for (const auto& object : scene.allObjects()) {
        if (object->name() == "Living") {
            living.push_back(&object->transform());
        } else if (object->name() == "Attacker") {
            attacker = object.get();
        }
    }
    const std::vector<Velk::RagdollOperations*> ragdolls =
        scene.FindObjectsOfType<Velk::RagdollOperations>();
    // The push's direction is taken as the stickman dies, so one attacker standing behind each
    // stickman in turn serves them all.
    for (Velk::Gameplay::Health* health : scene.FindObjectsOfType<Velk::Gameplay::Health>()) {
        attacker->transform().SetPosition(health->transform().position() +
                                          Vector3(0.3f, 0.85f, 1.0f));
        health->ApplyDamage(engine::Ref<engine::GameObject>(*attacker), health->MaxPoints());
    }
    engine.Step(6);  // the pushes are given after their delay
    const RagdollCensus pushed = Census(ragdolls);
    for (auto _ : state) {
        for (engine::Transform* capsule : living) {
            capsule->SetPosition(capsule->position() + Vector3(0.0f, 0.0f, 0.01f));
        }
        engine.physics().Step(engine::testing::TestEngine::kFrameSeconds);
    }
    const RagdollCensus settled = Census(ragdolls);
    state.counters["bodies"] = engine.physics().BodyCount();
    state.counters["ragdollBodies"] = pushed.dynamic;
    state.counters["awakeAtPush"] = pushed.awake;
    state.counters["awakeAtEnd"] = settled.awake;
    state.counters["heightAtPush"] = pushed.meanHeight;
    state.counters["heightAtEnd"] = settled.meanHeight;
}
// The argument is the number of living stickmen's capsules; 0 shows the ragdolls' own share.
BENCHMARK(BM_RagdollCrowdSettlingStep)
    ->Arg(1000)
    ->Arg(0)
    ->Iterations(kSettlingSteps)
    ->Unit(benchmark::kMillisecond);

}  // namespace
