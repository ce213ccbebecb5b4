// Feeds arbitrary bytes to the scene loader as scene text. Loading may only ever fail with a
// ContentError; any other exception, a crash or a sanitizer report is a finding. What loads is
// then copied and its callbacks invoked, which walks every field and reference the loader set.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "FuzzContentRoot.h"
#include "FuzzTypes.h"
#include "engine/base/Log.h"
#include "engine/content/ContentLibrary.h"
#include "engine/scene/Scene.h"

namespace engine::fuzzing {
namespace {

struct Harness {
    Harness() {
        types.Register<Probe>();
        types.Register<Emitter>();
        types.Register<Tuning>();
        library = std::make_unique<ContentLibrary>(root.path(), types);
        // Loading the shared content first checks it, and builds the engine's object table
        // inside this constructor, so that the table outlives the harness when the program exits.
        library->LoadTemplate("Crate");
        library->LoadAsset("Tuning");
    }

    FuzzContentRoot root;
    TypeRegistry types;
    std::unique_ptr<ContentLibrary> library;
};

Harness& TheHarness() {
    static Harness harness;
    return harness;
}

void Exercise(Scene& scene) {
    for (GameObject* root : scene.GetRootGameObjects()) {
        scene.Instantiate(*root);
    }
    for (const auto& object : scene.allObjects()) {
        for (Emitter* emitter : object->GetComponents<Emitter>()) {
            emitter->onFire.Invoke();
            for (const Callbacks& stage : emitter->stages) {
                stage.Invoke();
            }
        }
        for (Probe* probe : object->GetComponents<Probe>()) {
            probe->callbacks.Invoke();
        }
    }
}

}  // namespace
}  // namespace engine::fuzzing

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetStderrEnabled(false);
    engine::fuzzing::TheHarness();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const std::unique_ptr<engine::Scene> scene =
            engine::fuzzing::TheHarness().library->BuildSceneFromText(text, "fuzz.json", "fuzz", 0);
        engine::fuzzing::Exercise(*scene);
    } catch (const engine::ContentError&) {
        // The one way content may fail.
    }
    return 0;
}
