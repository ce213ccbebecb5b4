// `generate --settings JSON --seed S -o rock.obj`: runs the rock generator and the baker headless
// on the rock library and writes the baked rock as OBJ. The same library, settings and seed give
// the same rock, here and in the editor.
#include <fmt/format.h>

#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Command.h"
#include "GeneratorSettings.h"
#include "GeneratorStage.h"
#include "LibraryFile.h"
#include "ObjFile.h"
#include "Workspace.h"
#include "engine/scene/SceneManager.h"
#include "rocks/RockTypes.h"

namespace rocktool {
namespace {

struct GenerateOptions {
    std::string settings;
    std::uint32_t seed = 1;
    std::string output;
    std::string library = DELVE_ROCK_LIBRARY;
};

// Headless frames before the run gives up; the bake needs a handful.
constexpr std::int64_t kFrameLimit = 600;

// Runs the whole job inside one headless application. Once the first scene has loaded, a hook
// creates the generator and starts the bake; a callback after each frame polls it and stops the
// run when it has ended either way. The outcome is judged after Run returns, and the OBJ file is
// written last, so a failed run leaves an existing output alone.
void Generate(const GenerateOptions& options) {
    const std::vector<SettingValue> settings = options.settings.empty()
                                                   ? std::vector<SettingValue>{}
                                                   : ReadGeneratorSettingsFile(options.settings);
    // Only the count is used here: an empty library is refused before the stage is started.
    const std::size_t meshes = ReadLibraryFile(options.library).size();
    if (meshes == 0) {
        throw std::runtime_error(fmt::format("{} holds no rock meshes", options.library));
    }
    std::cout << fmt::format("library {}: {} meshes\n", options.library, meshes);

    const Workspace workspace({.library = std::filesystem::path(options.library)});
    engine::ApplicationDesc desc = workspace.ApplicationDescFor(engine::RunMode::Headless);
    desc.seed = options.seed;
    desc.frames = kFrameLimit;
    desc.registerTypes = RockTools::RegisterRockTypes;
    // The callback below is moved into the application before that object exists, so it reaches it
    // through this pointer, which is filled in right after construction.
    engine::Application* running = nullptr;
    // Empty until the scene has loaded; the frame callback tests it first, so frames before that
    // do nothing.
    std::optional<PendingBake> bake;
    std::shared_ptr<engine::Mesh> baked;
    desc.afterFrame = [&](std::int64_t) {
        // The result is stored as part of the test. A failed bake also stops the run but leaves
        // `baked` null, which is how the code after Run tells the two apart.
        if (bake && ((baked = bake->Result()) != nullptr || bake->Failed())) {
            running->RequestStop();
        }
    };
    engine::Application application(std::move(desc));
    running = &application;
    application.scenes().AddAfterFirstSceneLoadHook([&] {
        std::cout << fmt::format("generating the cluster (seed {}, {} settings given)\n",
                                 options.seed, settings.size());
        RockTools::RockGenerator& generator = CreateGenerator(
            *engine::SceneManager::Instance().activeScene(), options.seed, settings);
        std::cout << "baking\n";
        bake.emplace(generator);
    });
    if (application.Run() != 0) {
        throw std::runtime_error("the generator's stage did not start (see the errors above)");
    }
    // Covers both a bake that failed and one still unfinished when the frame limit ended the run.
    if (baked == nullptr) {
        throw std::runtime_error("the bake did not finish (see the errors above)");
    }
    // A finished bake can still be empty, and this reports it instead of writing an OBJ file
    // without faces.
    if (baked->triangleCount() == 0) {
        throw std::runtime_error(
            "the bake gave no triangles: no piece of the cluster reaches "
            "above the ground with these settings");
    }
    WriteObjFile(options.output, *baked);
    std::cout << fmt::format("wrote {}: {} triangles\n", options.output, baked->triangleCount());
}

}  // namespace

Command AddGenerateCommand(CLI::App& cli) {
    CLI::App* app = cli.add_subcommand(
        "generate",
        "Runs the rock generator and the rock baker headless and writes the baked "
        "rock as an OBJ file.");
    // Shared with the returned `run`, because the parser fills these fields only after this
    // function has returned.
    auto options = std::make_shared<GenerateOptions>();
    app->add_option("--settings", options->settings,
                    "a JSON file of generator settings, e.g. {\"radius\": 4, \"density\": 90}; "
                    "settings it does not give keep their defaults");
    app->add_option("--seed", options->seed, "seed of the generator's random numbers")
        ->capture_default_str();
    app->add_option("-o,--output", options->output, "the OBJ file to write")->required();
    app->add_option("--library", options->library, "the rock library the pieces come from")
        ->capture_default_str();
    return {app, [options] { Generate(*options); }};
}

}  // namespace rocktool
