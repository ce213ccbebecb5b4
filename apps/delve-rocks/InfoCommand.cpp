// `info FILE`: what a rock library file holds, mesh by mesh, and the shape problems that would
// trouble the generator (colours or normals not one per vertex, triangles not in separated form).
#include <fmt/format.h>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "Command.h"
#include "LibraryFile.h"
#include "engine/render/Bounds.h"

namespace rocktool {
namespace {

using engine::nrbf::SerializedMesh;

std::string Point(engine::Vector3 p) {
    return fmt::format("({:.3f}, {:.3f}, {:.3f})", p.x, p.y, p.z);
}

// Answers for an empty list before Enclosing is reached, so a mesh without vertices prints words
// instead of corners and Enclosing is called with at least one point.
std::string BoundsText(std::span<const engine::Vector3> positions) {
    if (positions.empty()) {
        return "no vertices";
    }
    const engine::Bounds bounds = engine::Bounds::Enclosing(positions);
    return fmt::format("{} to {}", Point(bounds.min()), Point(bounds.max()));
}

// Copies each record's vertices into engine vectors, in order, because the bounds are computed
// from those; PrintInfo uses the same copy again for the overall line.
std::vector<engine::Vector3> Positions(const SerializedMesh& mesh) {
    std::vector<engine::Vector3> positions;
    positions.reserve(mesh.vertices.size());
    for (const auto& v : mesh.vertices) {
        positions.emplace_back(v.x, v.y, v.z);
    }
    return positions;
}

// Holds when index i names vertex i throughout. Six vertices with the list 0, 1, 2, 3, 4, 5 pass;
// four vertices shared as 0, 1, 2, 2, 1, 3 fail on the size alone. An empty mesh passes, and a
// count that is no multiple of 3 is left to Problems.
bool IsSeparated(const SerializedMesh& mesh) {
    if (mesh.vertices.size() != mesh.triangles.size()) {
        return false;
    }
    for (std::size_t i = 0; i < mesh.triangles.size(); ++i) {
        if (mesh.triangles[i] != static_cast<std::int32_t>(i)) {
            return false;
        }
    }
    return true;
}

// The checks are independent, so one mesh can collect several lines, and an empty result means
// that none of them found anything.
std::vector<std::string> Problems(const SerializedMesh& mesh) {
    std::vector<std::string> problems;
    const std::size_t vertices = mesh.vertices.size();
    if (mesh.colors.size() != vertices) {
        problems.push_back(fmt::format("{} colours for {} vertices", mesh.colors.size(), vertices));
    }
    if (mesh.normals.size() != vertices) {
        problems.push_back(
            fmt::format("{} normals for {} vertices", mesh.normals.size(), vertices));
    }
    if (mesh.triangles.size() % 3 != 0) {
        problems.push_back(
            fmt::format("{} triangle indices, not a multiple of 3", mesh.triangles.size()));
    }
    for (const std::int32_t index : mesh.triangles) {
        if (index < 0 || static_cast<std::size_t>(index) >= vertices) {
            problems.push_back(fmt::format("a triangle names vertex {} of {}", index, vertices));
            // One bad index is enough to report; going on could add a line for each index of a
            // damaged mesh.
            break;
        }
    }
    if (!IsSeparated(mesh)) {
        problems.push_back("not in separated form (three vertices of its own per triangle)");
    }
    return problems;
}

void PrintInfo(const std::string& file) {
    const std::vector<SerializedMesh> meshes = ReadLibraryFile(file);
    std::cout << fmt::format("{}: {} meshes\n", file, meshes.size());
    std::vector<engine::Vector3> all;
    std::size_t triangles = 0;
    for (std::size_t i = 0; i < meshes.size(); ++i) {
        const SerializedMesh& mesh = meshes[i];
        const std::vector<engine::Vector3> positions = Positions(mesh);
        // The division drops an incomplete triangle: 7 indices show as 2 triangles, and Problems
        // adds its warning beneath.
        std::cout << fmt::format("  mesh {:3}: {:6} vertices, {:6} triangles, bounds {}\n", i,
                                 mesh.vertices.size(), mesh.triangles.size() / 3,
                                 BoundsText(positions));
        for (const std::string& problem : Problems(mesh)) {
            std::cout << fmt::format("            warning: {}\n", problem);
        }
        // Keeping every position gives the overall vertex count and bounds together, and a mesh
        // without vertices adds nothing to either.
        all.insert(all.end(), positions.begin(), positions.end());
        triangles += mesh.triangles.size() / 3;
    }
    std::cout << fmt::format("  overall:   {:6} vertices, {:6} triangles, bounds {}\n", all.size(),
                             triangles, BoundsText(all));
}

}  // namespace

Command AddInfoCommand(CLI::App& cli) {
    CLI::App* app = cli.add_subcommand(
        "info",
        "Lists the meshes of a rock library file: vertex and triangle counts, bounds of "
        "each and overall, and shape problems.");
    // The parser fills this string after the function has returned, so it lives on the heap and
    // the callback's copy of the pointer keeps it alive until the command runs.
    auto file = std::make_shared<std::string>();
    app->add_option("FILE", *file, "the rock library file (RockBinary.bytes)")->required();
    return {app, [file] { PrintInfo(*file); }};
}

}  // namespace rocktool
