// The game launcher: plays in a window, headless with a fixed frame step for scripted and
// automated runs, or draws a number of frames and writes the last one to a PNG (screenshots work
// without a display, on SDL's offscreen driver). In any of them the game can play itself.
#include <CLI/CLI.hpp>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <memory>
#include <sstream>

#include "Autoplay.h"
#include "GameSetup.h"
#include "engine/app/Application.h"
#include "engine/base/Log.h"
#include "engine/input/InputScriptJson.h"
#include "engine/input/Screen.h"

namespace {

// Set by SIGINT/SIGTERM; the loop ends cleanly after the current frame.
volatile std::sig_atomic_t stopSignal = 0;

// Only sets the flag, since very little else is allowed inside a signal handler; the afterFrame
// callback in main polls it.
void OnStopSignal(int) {
    stopSignal = 1;
}

// Reads the whole file before parsing. A file that cannot be opened throws, and main's catch block
// turns that into a logged error and a failing exit code, so call this inside the try.
engine::InputScript ReadInputScript(const std::string& path) {
    std::ifstream stream(path);
    if (!stream) {
        throw std::runtime_error("cannot read the input script " + path);
    }
    std::ostringstream text;
    text << stream.rdbuf();
    return engine::ParseInputScript(text.str());
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Delve: lead a crowd of stickmen down the track, merge them and dig for money."};
    bool headless = false;
    std::int64_t frames = 0;
    std::uint32_t seed = 1;
    std::string scene;
    std::string content = DELVE_CONTENT_DIR;
    std::string save;
    std::string inputScript;
    std::string screenshot;
    int width = 540;
    int height = 960;
    bool autoplay = false;
    int levels = 1;
    cli.add_flag("--headless", headless, "run without a window, with a fixed frame step");
    cli.add_option("--frames", frames, "stop after this many frames")->check(CLI::PositiveNumber);
    // The option is kept because the variable alone cannot tell an explicit "--seed 1" from the
    // default of 1; its count decides below whether the launch seed is replaced.
    CLI::Option* seedOption =
        cli.add_option("--seed", seed, "seed of the game's random numbers (default: per launch)");
    cli.add_option("--scene", scene, "the scene to start in (default: the first one)");
    cli.add_option("--content", content, "the content folder")->check(CLI::ExistingDirectory);
    cli.add_option("--save", save, "the save database (default: the user's data directory)");
    cli.add_option("--input-script", inputScript, "scripted input (JSON) for headless runs")
        ->check(CLI::ExistingFile);
    cli.add_option("--screenshot", screenshot,
                   "draw --frames frames (1 by default) with the fixed frame step and write the "
                   "last one to this PNG file");
    cli.add_option("--width", width, "screenshot width in pixels")->check(CLI::Range(1, 8192));
    cli.add_option("--height", height, "screenshot height in pixels")->check(CLI::Range(1, 8192));
    cli.add_flag("--autoplay", autoplay,
                 "the game plays itself with one finger: it steers the run, buys and merges on "
                 "the grid and presses dig, printing a line per phase");
    CLI::Option* levelsOption =
        cli.add_option("--levels", levels, "with --autoplay: levels to play in a row (default 1)")
            ->check(CLI::PositiveNumber);
    // Returns from main on a bad argument, and also after --help, so nothing below runs with
    // options that were not accepted.
    CLI11_PARSE(cli, argc, argv);
    // Tests the count and not the value, so even "--levels 1" is refused without --autoplay.
    if (levelsOption->count() > 0 && !autoplay) {
        engine::Log::Error("delve: --levels needs --autoplay");
        return EXIT_FAILURE;
    }
    if (!screenshot.empty() && headless) {
        engine::Log::Error("delve: --screenshot draws frames, so it cannot be --headless");
        return EXIT_FAILURE;
    }

    // Installed before the application is built, so a signal that arrives during loading is
    // remembered and acted on after the first frame.
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);

    try {
        engine::ApplicationDesc desc;
        desc.mode = headless              ? engine::RunMode::Headless
                    : !screenshot.empty() ? engine::RunMode::Screenshot
                                          : engine::RunMode::Windowed;
        desc.screenshot = {screenshot, width, height};
        desc.contentRoot = content;
        desc.savePath = save;
        desc.firstScene = scene;
        desc.seed = seed;
        desc.registerTypes = RegisterGameTypes;
        // Zero can only mean that --frames was not given, as the option's check refuses it. A
        // screenshot then draws one frame, and the other modes keep the default of the
        // description.
        if (frames > 0) {
            desc.frames = frames;
        } else if (!screenshot.empty()) {
            desc.frames = 1;
        }
        if (!inputScript.empty()) {
            desc.inputScript = ReadInputScript(inputScript);
        }
        // Both are declared ahead of the application because the callback refers to them and has
        // to be in the description before the application exists. They also outlive it, being
        // destroyed in reverse order.
        engine::Application* running = nullptr;
        std::unique_ptr<Autoplay> player;
        desc.afterFrame = [&running, &player, headless](std::int64_t frame) {
            if (stopSignal != 0 && running != nullptr) {
                running->RequestStop();
            }
            // No null check on `running` is needed here: the player is created only after
            // `running` has been set.
            if (player) {
                player->AfterFrame(running->scenes().activeScene());
                if (player->finished()) {
                    running->RequestStop();
                }
            }
            if (headless && frame % 600 == 0) {
                engine::Log::Info("frame {}, {:.1f} s of game time", frame, running->time().time());
            }
        };
        // The description is moved from here, so any further setting has to be made above this
        // line.
        engine::Application application(std::move(desc));
        // Has to come between construction, which provides the scene manager, and Run, which plays
        // the first frame. Without --seed an empty optional is passed and the launch's own seed
        // stands.
        InstallLaunchSteps(application.scenes(), seedOption->count() > 0
                                                     ? std::optional<std::uint32_t>(seed)
                                                     : std::nullopt);
        running = &application;
        if (autoplay) {
            player = std::make_unique<Autoplay>(
                application.input(), engine::Screen::Instance(), application.time(),
                AutoplayDesc{.levels = levels, .print = [](const std::string& line) {
                                 // Flushed line by line, because stdout is usually block buffered
                                 // when it goes to a pipe or file and progress would otherwise
                                 // show up late.
                                 std::fputs((line + "\n").c_str(), stdout);
                                 std::fflush(stdout);
                             }});
        }
        const int run = application.Run();
        // A failure of the run itself wins over the player's verdict: a run of 2 exits with 2,
        // while a run of 0 with a player code of 1 exits with 1. Without autoplay the run's code
        // is used as it is.
        const int code = run != 0 || !player ? run : player->exitCode();
        engine::Log::Info("stopped after {} frames ({:.2f} s of game time)",
                          application.time().frameCount(), application.time().time());
        return code;
    } catch (const std::exception& error) {
        // Catches failures from reading the script, from construction and from the run, so each
        // ends in one logged line and a failing exit code.
        engine::Log::Error("delve: {}", error.what());
        return EXIT_FAILURE;
    }
}
