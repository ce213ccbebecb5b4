// Copying a 20-object template into a live scene, and destroying the copy again (the Destroy call
// and the end-of-frame flush), each measured on its own and both together. The second argument
// puts that many other objects in the scene, since the flush walks the scene's lists.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/scene/Reflection.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

class Tag : public Component {
    DELVE_TYPE(Tag)
public:
    std::string label;
    int group = 0;
    bool visible = true;

    static void Reflect(TypeBuilder<Tag>& type) {
        type.Field("label", &Tag::label)
            .Field("group", &Tag::group)
            .Field("visible", &Tag::visible);
    }
};

class Mover : public Component {
    DELVE_TYPE(Mover)
public:
    float speed = 1.0f;
    Vector3 direction{0.0f, 0.0f, 1.0f};
    int lane = 0;
    Ref<Transform> target;
    Ref<Tag> tag;

    static void Reflect(TypeBuilder<Mover>& type) {
        type.Field("speed", &Mover::speed)
            .Field("direction", &Mover::direction)
            .Field("lane", &Mover::lane)
            .Field("target", &Mover::target)
            .Field("tag", &Mover::tag);
    }
};

constexpr int kTemplateObjects = 20;

// A root with 19 descendants in a tree three wide; every mover refers to another object of the
// template and to the root's tag.
GameObject& BuildTemplate(Scene& store) {
    std::vector<GameObject*> objects;
    for (int i = 0; i < kTemplateObjects; ++i) {
        Transform* parent =
            i == 0 ? nullptr : &objects[static_cast<std::size_t>((i - 1) / 3)]->transform();
        GameObject& object = store.CreateGameObject("Part" + std::to_string(i), parent);
        object.transform().SetLocalPosition(Vector3(static_cast<float>(i), 0.0f, 1.0f));
        Tag& tag = object.AddComponent<Tag>();
        tag.label = "part";
        tag.group = i % 4;
        Mover& mover = object.AddComponent<Mover>();
        mover.speed = 2.0f + static_cast<float>(i);
        mover.lane = i % 3;
        objects.push_back(&object);
    }
    for (int i = 0; i < kTemplateObjects; ++i) {
        Mover& mover = *objects[static_cast<std::size_t>(i)]->GetComponent<Mover>();
        mover.target = &objects[static_cast<std::size_t>((i + 1) % kTemplateObjects)]->transform();
        mover.tag = objects[0]->GetComponent<Tag>();
    }
    return *objects[0];
}

// A live scene with `others` unrelated objects, and a dormant store holding the template.
struct Stage {
    explicit Stage(std::int64_t others) {
        for (std::int64_t i = 0; i < others; ++i) {
            scene.CreateGameObject("Other").AddComponent<Tag>();
        }
        scene.Activate();
        scene.RunPendingStarts();  // as the first frame would
    }
    ~Stage() { scene.Unload(); }

    void Remove(GameObject& copy) {
        scene.Destroy(copy);
        scene.FlushDestroyed();
    }

    Scene store{"templates", -1};
    GameObject& original = BuildTemplate(store);
    Scene scene{"Bench", 0};
};

void InstantiateTemplate(benchmark::State& state) {
    Stage stage(state.range(0));
    for (auto _ : state) {
        GameObject& copy = stage.scene.Instantiate(stage.original);
        state.PauseTiming();
        stage.Remove(copy);
        state.ResumeTiming();
    }
}

void DestroyInstance(benchmark::State& state) {
    Stage stage(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        GameObject& copy = stage.scene.Instantiate(stage.original);
        stage.scene.RunPendingStarts();  // the copy lived through a frame before it goes
        state.ResumeTiming();
        stage.Remove(copy);
    }
}

void InstantiateAndDestroy(benchmark::State& state) {
    Stage stage(state.range(0));
    for (auto _ : state) {
        stage.Remove(stage.scene.Instantiate(stage.original));
    }
}

BENCHMARK(InstantiateTemplate)
    ->ArgName("others")
    ->Arg(0)
    ->Arg(10'000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(DestroyInstance)->ArgName("others")->Arg(0)->Arg(10'000)->Unit(benchmark::kMicrosecond);
BENCHMARK(InstantiateAndDestroy)
    ->ArgName("others")
    ->Arg(0)
    ->Arg(10'000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace engine
