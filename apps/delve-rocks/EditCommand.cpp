// `edit`: a window with the rock generator's settings panel beside a live 3D view of the cluster,
// with Bake and Export buttons. Needs a display (or SDL_VIDEODRIVER=offscreen, which is how the
// tests start it for a few frames with --frames).
#include <SDL.h>
#include <fmt/format.h>

#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>

#include "Command.h"
#include "EditorPanel.h"
#include "GeneratorSettings.h"
#include "LibraryFile.h"
#include "RockEditor.h"
#include "Workspace.h"
#include "engine/app/Window.h"
#include "engine/services/DevConsole.h"
#include "rocks/RockTypes.h"

namespace rocktool {
namespace {

struct EditOptions {
    std::string settings;
    std::uint32_t seed = 1;
    std::string output = "rock.obj";
    std::string settingsOutput;
    std::string library = DELVE_ROCK_LIBRARY;
    std::int64_t frames = 0;
    int width = 1280;
    int height = 760;
};

// Input files are read before the application is built, so a bad settings file or an empty library
// ends the command without opening a window. After that the function only wires callbacks, and Run
// drives the editor and the panel through them.
void Edit(const EditOptions& options) {
    RockEditorDesc editorDesc;
    editorDesc.seed = options.seed;
    if (!options.settings.empty()) {
        editorDesc.settings = ReadGeneratorSettingsFile(options.settings);
    }
    editorDesc.objFile = options.output;
    // An explicit save path wins, then the file the settings came from, then a default name. With
    // only `--settings a.json`, saving therefore writes back over a.json.
    editorDesc.settingsFile = !options.settingsOutput.empty() ? options.settingsOutput
                              : !options.settings.empty()     ? options.settings
                                                              : "rock-settings.json";
    if (ReadLibraryFile(options.library).empty()) {
        throw std::runtime_error(fmt::format("{} holds no rock meshes", options.library));
    }

    const Workspace workspace({.library = std::filesystem::path(options.library)});
    engine::ApplicationDesc desc = workspace.ApplicationDescFor(engine::RunMode::Windowed);
    desc.seed = options.seed;
    desc.registerTypes = RockTools::RegisterRockTypes;
    // Zero means the option was not given, and the description then keeps its own frame setting.
    if (options.frames > 0) {
        desc.frames = options.frames;
    }
    // The callbacks hold references to the editor and the panel, so both are declared before the
    // application and outlive it. The panel in turn refers to the editor and is destroyed before
    // it.
    RockEditor editor(std::move(editorDesc));
    std::unique_ptr<EditorPanel> panel;
    desc.windowOpened = [&](engine::Window& window) {
        SDL_SetWindowTitle(window.sdlWindow(), "Delve rock editor");
        SDL_SetWindowSize(window.sdlWindow(), options.width, options.height);
        // The panel can't be made earlier, since it needs the SDL window and GL context that exist
        // only from this callback on.
        panel = std::make_unique<EditorPanel>(editor, window.sdlWindow(), window.glContext());
        // The developer console (backquote) sees events first, as in the game.
        window.SetEventHook([&panel](const SDL_Event& event) {
            // The short circuit matters: an event the console takes never reaches the panel, so it
            // neither moves a slider nor turns the view.
            return engine::DevConsole::Instance().ProcessEvent(event) ||
                   (panel != nullptr && panel->Feed(event));
        });
    };
    // Frees the panel while the window's GL context still exists; leaving it to the end of this
    // function would be too late. The other callbacks test for null because of this reset.
    desc.windowClosing = [&panel] { panel.reset(); };
    desc.drawOverlay = [&panel] {
        if (panel != nullptr) {
            panel->Draw();
        }
    };
    // Passes on how much of the window the panel hides, as a fraction of its width, or 0 when
    // there is no panel.
    desc.afterFrame = [&](std::int64_t) { editor.Update(panel ? panel->CoveredWidth() : 0.0f); };

    engine::Application application(std::move(desc));
    // The hook has to be registered before Run, which loads the first scene.
    application.scenes().AddAfterFirstSceneLoadHook([&editor] { editor.Start(); });
    std::cout << "rock editor: settings on the left, the cluster on the right; close the window "
                 "to quit\n";
    if (application.Run() != 0) {
        throw std::runtime_error("the editor could not start its stage (see the errors above)");
    }
    std::cout << fmt::format("editor closed after {} frames\n", application.time().frameCount());
}

}  // namespace

// The parser writes into the option fields by reference after this function has returned. The
// returned `run` shares ownership of the struct, which keeps those fields alive until the command
// is executed.
Command AddEditCommand(CLI::App& cli) {
    CLI::App* app = cli.add_subcommand(
        "edit",
        "Opens the rock editor: the generator's settings panel, a live 3D view of the "
        "cluster, Bake and Export (OBJ) buttons. Needs a display.");
    auto options = std::make_shared<EditOptions>();
    app->add_option(
        "--settings", options->settings,
        "a JSON file of generator settings to start from (also where Save settings writes, "
        "unless --save-settings names another file)");
    app->add_option("--seed", options->seed, "seed of the generator's random numbers")
        ->capture_default_str();
    app->add_option("-o,--output", options->output, "where Export writes the baked rock")
        ->capture_default_str();
    app->add_option("--save-settings", options->settingsOutput,
                    "where Save settings writes (default: --settings, else rock-settings.json)");
    app->add_option("--library", options->library, "the rock library the pieces come from")
        ->capture_default_str();
    // The check refuses an explicit 0, so 0 can stand for "no limit given" in Edit.
    app->add_option("--frames", options->frames, "close the window after this many frames (tests)")
        ->check(CLI::PositiveNumber);
    app->add_option("--width", options->width, "window width in pixels")
        ->check(CLI::Range(640, 8192))
        ->capture_default_str();
    app->add_option("--height", options->height, "window height in pixels")
        ->check(CLI::Range(480, 8192))
        ->capture_default_str();
    return {app, [options] { Edit(*options); }};
}

}  // namespace rocktool
