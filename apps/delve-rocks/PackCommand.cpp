// `pack OBJ... -o FILE`: one library mesh per OBJ file, in the order given, written as a rock
// library file; meshes without vertex colours get white ones. Nothing is written unless every
// file reads.
#include <fmt/format.h>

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

struct PackOptions {
    std::vector<std::string> inputs;
    std::string output;
};

void Pack(const PackOptions& options) {
    std::vector<engine::nrbf::SerializedMesh> meshes;
    meshes.reserve(options.inputs.size());
    for (std::size_t i = 0; i < options.inputs.size(); ++i) {
        const std::string& input = options.inputs[i];
        engine::Mesh mesh = ReadObjFile(input);
        if (mesh.triangleCount() == 0) {
            throw std::runtime_error(fmt::format("{} has no faces", input));
        }
        std::cout << fmt::format("[{}/{}] {}: {} triangles, {}\n", i + 1, options.inputs.size(),
                                 input, mesh.triangleCount(),
                                 mesh.HasColors() ? "vertex colours" : "no vertex colours");
        if (!mesh.HasColors()) {
            // The generator's pieces are vertex-coloured; white leaves the material's colour.
            const std::vector<engine::Color> white(mesh.vertexCount(), engine::Color{1, 1, 1, 1});
            mesh.SetColors(white);
        }
        meshes.push_back(RockTools::RockBinary::ToSMesh(mesh));
    }
    WriteLibraryFile(options.output, meshes);
}

}  // namespace

Command AddPackCommand(CLI::App& cli) {
    CLI::App* app = cli.add_subcommand(
        "pack",
        "Packs OBJ files (one mesh each; vertex colours as 'v x y z r g b') into a rock "
        "library file, each mesh flat-shaded in separated form.");
    auto options = std::make_shared<PackOptions>();
    app->add_option("OBJ", options->inputs, "the OBJ files, in library order")->required();
    app->add_option("-o,--output", options->output, "the library file to write")->required();
    return {app, [options] { Pack(*options); }};
}

}  // namespace rocktool
