// One physics step of a crowd's worst moment: a hundred stickmen of the game's template falling
// and settling as ragdolls on the floor while a thousand living stickmen's trigger capsules move.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/CoreTypes.h"
#include "engine/anim/AnimTypes.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/RegisterPhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Scene.h"
#include "game/crowd/CrowdTypes.h"
#include "game/crowd/RagdollOperations.h"
#include "support/TestEngine.h"

namespace {

using engine::Vector3;

constexpr int kRagdolls = 100;
constexpr int kSettlingSteps = 150;  // three seconds: from the push until they lie still

void RegisterTypes(engine::TypeRegistry& types) {
    Velk::Core::RegisterTypes(types);
    engine::RegisterRenderTypes(types);
    engine::RegisterAnimTypes(types);
    engine::RegisterPhysicsTypes(types);
    Velk::RegisterCrowdTypes(types);
}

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

void BM_RagdollCrowdSettlingStep(benchmark::State& state) {
    engine::testing::TestEngine engine(DELVE_CONTENT_DIR, RegisterTypes);
    engine.physics().ApplySettings(engine.content().LoadSettings<engine::PhysicsSettings>());
    engine::Scene& scene = engine.LoadText(SceneText(static_cast<int>(state.range(0))));
    engine.Step(5);
    std::vector<engine::Transform*> living;
    engine::Transform* attacker = nullptr;
    for (const auto& object : scene.allObjects()) {
        if (object->name() == "Living") {
            living.push_back(&object->transform());
        } else if (object->name() == "Attacker") {
            attacker = &object->transform();
        }
    }
    for (Velk::RagdollOperations* ragdoll : scene.FindObjectsOfType<Velk::RagdollOperations>()) {
        attacker->SetPosition(ragdoll->transform().position() + Vector3(0.3f, 0.0f, 1.0f));
        ragdoll->PushAway(*attacker);
    }
    engine.Step(6);  // the pushes are given after their delay
    float drift = 0.0f;
    for (auto _ : state) {
        drift += 0.01f;
        for (engine::Transform* capsule : living) {
            capsule->SetPosition(capsule->position() + Vector3(0.0f, 0.0f, 0.01f));
        }
        engine.physics().Step(engine::testing::TestEngine::kFrameSeconds);
    }
    benchmark::DoNotOptimize(drift);
    state.counters["bodies"] = engine.physics().BodyCount();
}
// The argument is the number of living stickmen's capsules; 0 shows the ragdolls' own share.
BENCHMARK(BM_RagdollCrowdSettlingStep)
    ->Arg(1000)
    ->Arg(0)
    ->Iterations(kSettlingSteps)
    ->Unit(benchmark::kMillisecond);

}  // namespace
