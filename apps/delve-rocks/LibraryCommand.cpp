// `library -o FILE [--count N] [--seed S]`: writes a rock library of generated rock meshes. The
// same count and seed give the same bytes on every run, which is how the shipped
// content/Resources/RockBinary.bytes is made (24 rocks, seed 1) and checked.
#include <fmt/format.h>

#include <cstdint>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "Command.h"
#include "LibraryFile.h"
#include "rocks/RockShapes.h"

namespace rocktool {
namespace {

struct LibraryOptions {
    std::string output;
    int count = 24;
    std::uint32_t seed = 1;
};

void WriteLibrary(const LibraryOptions& options) {
    std::cout << fmt::format("making {} rocks (seed {})\n", options.count, options.seed);
    const std::vector<engine::nrbf::SerializedMesh> meshes =
        RockTools::MakeRockLibraryMeshes(options.count, options.seed);
    WriteLibraryFile(options.output, meshes);
}

}  // namespace

Command AddLibraryCommand(CLI::App& cli) {
    CLI::App* app = cli.add_subcommand(
        "library",
        "Writes a rock library file of generated rock meshes (the same bytes for the "
        "same count and seed).");
    auto options = std::make_shared<LibraryOptions>();
    app->add_option("-o,--output", options->output, "the library file to write")->required();
    app->add_option("--count", options->count, "how many rocks")
        ->check(CLI::Range(1, 10000))
        ->capture_default_str();
    app->add_option("--seed", options->seed, "seed of the rock shapes")->capture_default_str();
    return {app, [options] { WriteLibrary(*options); }};
}

}  // namespace rocktool
