// `unpack FILE -o DIR`: every mesh of a rock library file as an OBJ file of its own
// (<library name>-000.obj, -001.obj, ...) with its vertex colours and normals.
#include <fmt/format.h>

#include <filesystem>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Command.h"
#include "LibraryFile.h"
#include "ObjFile.h"
#include "rocks/RockBinary.h"

namespace rocktool {
namespace {

struct UnpackOptions {
    std::string input;
    std::string output;
};

void Unpack(const UnpackOptions& options) {
    const std::vector<engine::nrbf::SerializedMesh> records = ReadLibraryFile(options.input);
    // Every mesh is converted before anything is written, so a bad one leaves no partial folder.
    std::vector<engine::Mesh> meshes;
    meshes.reserve(records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        try {
            meshes.push_back(RockTools::RockBinary::ToMesh(records[i]));
        } catch (const std::invalid_argument& error) {
            throw std::runtime_error(
                fmt::format("{}: mesh {} cannot be read: {}", options.input, i, error.what()));
        }
    }
    const std::filesystem::path folder = options.output;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        throw std::runtime_error(
            fmt::format("cannot make the folder {}: {}", folder.string(), error.message()));
    }
    const std::string stem = std::filesystem::path(options.input).stem().string();
    for (std::size_t i = 0; i < meshes.size(); ++i) {
        const std::filesystem::path file = folder / fmt::format("{}-{:03}.obj", stem, i);
        WriteObjFile(file, meshes[i]);
        std::cout << fmt::format("[{}/{}] {}: {} triangles\n", i + 1, meshes.size(), file.string(),
                                 meshes[i].triangleCount());
    }
    std::cout << fmt::format("unpacked {} meshes into {}\n", meshes.size(), folder.string());
}

}  // namespace

Command AddUnpackCommand(CLI::App& cli) {
    CLI::App* app = cli.add_subcommand(
        "unpack",
        "Writes every mesh of a rock library file as an OBJ file with vertex colours "
        "and normals.");
    auto options = std::make_shared<UnpackOptions>();
    app->add_option("FILE", options->input, "the rock library file")->required();
    app->add_option("-o,--output", options->output,
                    "the folder for the OBJ files (made when "
                    "missing)")
        ->required();
    return {app, [options] { Unpack(*options); }};
}

}  // namespace rocktool
