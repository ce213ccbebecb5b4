// The physics world under the loads a level puts on it: a crowd's ragdolls settling while the
// crowd's trigger capsules move (heard by a listener each, or not), bursts of ray casts, and how
// one step grows with the body count.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ConeTwistJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PhysicsListener.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"

namespace engine {
namespace {

constexpr float kStep = 0.02f;

// A live scene with a physics world of its own; the world goes first, silently.
struct Bench {
    Time time;
    std::unique_ptr<Scene> scene = std::make_unique<Scene>("bench", 0);
    PhysicsWorld physics{time};

    Bench() { scene->Activate(); }
    ~Bench() { scene->Unload(); }

    GameObject& Spawn(const std::string& name, Vector3 position, Transform* parent = nullptr) {
        GameObject& object = scene->CreateGameObject(name, parent);
        object.transform().SetPosition(position);
        return object;
    }
    void Floor(float size) {
        GameObject& floor = Spawn("Floor", Vector3(0, -0.5f, 0));
        floor.AddComponent<BoxCollider>().SetSize(Vector3(size, 1, size));
    }
};

Rigidbody& Part(Bench& bench, const std::string& name, Vector3 position, Vector3 size) {
    GameObject& part = bench.Spawn(name, position);
    part.AddComponent<BoxCollider>().SetSize(size);
    return part.AddComponent<Rigidbody>();
}

void Join(Rigidbody& child, Rigidbody& parent, Vector3 anchor, bool hinge) {
    Joint* joint = nullptr;
    if (hinge) {
        auto& made = child.gameObject().AddComponent<HingeJoint>();
        made.axis = Vector3(1, 0, 0);
        made.useLimits = true;
        made.minAngle = -90.0f;
        made.maxAngle = 0.0f;
        joint = &made;
    } else {
        joint = &child.gameObject().AddComponent<ConeTwistJoint>();
        joint->axis = Vector3(0, 1, 0);
    }
    joint->anchor = anchor;
    joint->connectedBody = &parent;
}

// A stick figure of eleven bodies and ten joints standing at `feet`.
void Figure(Bench& bench, Vector3 feet) {
    const auto at = [&](float x, float y) { return feet + Vector3(x, y, 0); };
    Rigidbody& pelvis = Part(bench, "Pelvis", at(0, 1.0f), Vector3(0.4f, 0.2f, 0.2f));
    Rigidbody& chest = Part(bench, "Chest", at(0, 1.35f), Vector3(0.4f, 0.5f, 0.2f));
    Join(chest, pelvis, Vector3(0, -0.25f, 0), false);
    Rigidbody& head = Part(bench, "Head", at(0, 1.8f), Vector3(0.25f));
    Join(head, chest, Vector3(0, -0.125f, 0), false);
    for (float side : {-1.0f, 1.0f}) {
        Rigidbody& upperArm =
            Part(bench, "UpperArm", at(side * 0.3f, 1.45f), Vector3(0.1f, 0.3f, 0.1f));
        Join(upperArm, chest, Vector3(0, 0.15f, 0), false);
        Rigidbody& forearm =
            Part(bench, "Forearm", at(side * 0.3f, 1.15f), Vector3(0.1f, 0.3f, 0.1f));
        Join(forearm, upperArm, Vector3(0, 0.15f, 0), true);
        Rigidbody& thigh =
            Part(bench, "Thigh", at(side * 0.12f, 0.7f), Vector3(0.14f, 0.4f, 0.14f));
        Join(thigh, pelvis, Vector3(0, 0.2f, 0), false);
        Rigidbody& shin = Part(bench, "Shin", at(side * 0.12f, 0.25f), Vector3(0.12f, 0.4f, 0.12f));
        Join(shin, thigh, Vector3(0, 0.2f, 0), true);
    }
}

// What a game's runner does with its trigger: hears every enter, stay and exit.
class TriggerCounter final : public Component, public PhysicsListener {
    DELVE_TYPE(TriggerCounter)
public:
    static inline long calls = 0;
    void OnTriggerEnter(Collider&) override { ++calls; }
    void OnTriggerStay(Collider&) override { ++calls; }
    void OnTriggerExit(Collider&) override { ++calls; }
};

struct Crowd {
    std::unique_ptr<Bench> bench;
    std::vector<Transform*> capsules;
};

Crowd MakeCrowd(int figures, int runners, bool listening) {
    Crowd crowd{std::make_unique<Bench>(), {}};
    Bench& bench = *crowd.bench;
    bench.Floor(200.0f);
    for (int i = 0; i < figures; ++i) {
        Figure(bench, Vector3(static_cast<float>(i % 10) * 3.0f - 15.0f, 0.5f,
                              static_cast<float>(i / 10) * 3.0f - 15.0f));
    }
    for (int i = 0; i < runners; ++i) {
        GameObject& runner = bench.Spawn("Runner", Vector3(static_cast<float>(i % 40) - 20.0f, 1.0f,
                                                           static_cast<float>(i / 40) + 20.0f));
        auto& capsule = runner.AddComponent<CapsuleCollider>();
        capsule.SetRadius(0.3f);
        capsule.SetHeight(1.8f);
        capsule.SetIsTrigger(true);
        runner.AddComponent<Rigidbody>().SetIsKinematic(true);
        if (listening) {
            runner.AddComponent<TriggerCounter>();
        }
        crowd.capsules.push_back(&runner.transform());
    }
    bench.physics.SyncTransforms();  // joining is done here, not in the first timed step
    return crowd;
}

void RunCrowd(benchmark::State& state, bool listening) {
    const int figures = static_cast<int>(state.range(0));
    const int runners = static_cast<int>(state.range(1));
    Crowd crowd = MakeCrowd(figures, runners, listening);
    TriggerCounter::calls = 0;
    int steps = 0;
    long stepsRun = 0;
    for (auto _ : state) {
        if (steps == 150) {
            state.PauseTiming();
            crowd = MakeCrowd(figures, runners, listening);
            steps = 0;
            state.ResumeTiming();
        }
        for (Transform* capsule : crowd.capsules) {
            capsule->Translate(Vector3(0, 0, -0.1f), true);
        }
        crowd.bench->physics.Step(kStep);
        ++steps;
        ++stepsRun;
    }
    state.counters["bodies"] = crowd.bench->physics.BodyCount();
    if (listening) {
        state.counters["calls per step"] =
            static_cast<double>(TriggerCounter::calls) / static_cast<double>(stepsRun);
    }
}

// One step while ragdolls settle (re-dropped every three seconds of simulation) and kinematic
// trigger capsules run forward through them: 100 and 1,000 of them, and each load alone.
void BM_RagdollsSettlingWithTriggerCrowd(benchmark::State& state) {
    RunCrowd(state, false);
}
BENCHMARK(BM_RagdollsSettlingWithTriggerCrowd)
    ->Args({100, 1000})
    ->Args({100, 0})
    ->Args({0, 1000})
    ->Unit(benchmark::kMillisecond);

// The same with a listener on every runner, which hears its floor and every body it runs
// through each step, as the game's stickmen do.
void BM_ListeningTriggerCrowd(benchmark::State& state) {
    RunCrowd(state, true);
}
BENCHMARK(BM_ListeningTriggerCrowd)->Args({100, 1000})->Unit(benchmark::kMillisecond);

// 10,000 rays of up to 50 units through 1,000 static colliders scattered over 100 x 100.
void BM_TenThousandRays(benchmark::State& state) {
    Bench bench;
    std::mt19937 random(7);
    std::uniform_real_distribution<float> spot(-50.0f, 50.0f);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    for (int i = 0; i < 1000; ++i) {
        GameObject& thing =
            bench.Spawn("Thing", Vector3(spot(random), spot(random) * 0.05f, spot(random)));
        switch (i % 3) {
            case 0:
                thing.AddComponent<BoxCollider>().SetSize(Vector3(1.5f));
                break;
            case 1:
                thing.AddComponent<SphereCollider>().SetRadius(0.75f);
                break;
            default:
                thing.AddComponent<CapsuleCollider>();
                break;
        }
    }
    struct Ray {
        Vector3 origin;
        Vector3 direction;
    };
    std::vector<Ray> rays;
    for (int i = 0; i < 10000; ++i) {
        rays.push_back({Vector3(spot(random), 0.0f, spot(random)),
                        Vector3(unit(random), unit(random) * 0.1f, unit(random))});
    }
    bench.physics.Step(kStep);
    int hits = 0;
    for (auto _ : state) {
        hits = 0;
        for (const Ray& ray : rays) {
            hits += bench.physics.Raycast(ray.origin, ray.direction, 50.0f) ? 1 : 0;
        }
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = hits;
}
BENCHMARK(BM_TenThousandRays)->Unit(benchmark::kMillisecond);

std::unique_ptr<Bench> Pile(int bodies) {
    auto bench = std::make_unique<Bench>();
    bench->Floor(400.0f);
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(bodies) / 4.0f)));
    for (int i = 0; i < bodies; ++i) {
        const int layer = i / (side * side);
        const int cell = i % (side * side);
        GameObject& thing = bench->Spawn(
            "Thing", Vector3(static_cast<float>(cell % side) * 1.5f, 0.6f + layer * 1.3f,
                             static_cast<float>(cell / side) * 1.5f));
        if (i % 2 == 0) {
            thing.AddComponent<BoxCollider>();
        } else {
            thing.AddComponent<SphereCollider>();
        }
        thing.AddComponent<Rigidbody>();
    }
    bench->physics.SyncTransforms();
    return bench;
}

// One step of a settling pile of boxes and balls (four high), by the number of bodies.
void BM_StepByBodyCount(benchmark::State& state) {
    const int bodies = static_cast<int>(state.range(0));
    auto bench = Pile(bodies);
    int steps = 0;
    for (auto _ : state) {
        if (steps == 100) {
            state.PauseTiming();
            bench = Pile(bodies);
            steps = 0;
            state.ResumeTiming();
        }
        bench->physics.Step(kStep);
        ++steps;
    }
    state.counters["bodies"] = bodies;
}
BENCHMARK(BM_StepByBodyCount)->Arg(250)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace engine
