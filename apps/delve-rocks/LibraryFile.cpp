/*
 * Moves rock meshes between a file and the records the rest of the tool works on, leaving the
 * format itself to the engine's decoder and encoder. Reading turns the two kinds of decoding error
 * into one exception type whose text names the file.
 */
#include "LibraryFile.h"

#include <fmt/format.h>

#include <iostream>
#include <stdexcept>

#include "FileIo.h"
#include "engine/serialization/nrbf/DecodeError.h"

namespace rocktool {

using engine::nrbf::SerializedMesh;

std::vector<SerializedMesh> ReadLibraryFile(const std::filesystem::path& file) {
    const std::vector<std::uint8_t> bytes = ReadFileBytes(file);
    try {
        return engine::nrbf::DecodeMeshLibrary(bytes);
    } catch (const engine::nrbf::DecodeError& error) {
        throw std::runtime_error(
            fmt::format("{} is not a rock library file: {}", file.string(), error.what()));
    } catch (const engine::nrbf::MeshLibraryError& error) {
        throw std::runtime_error(
            fmt::format("{} is an object stream but not a list of rock "
                        "meshes: {}",
                        file.string(), error.what()));
    }
}

void WriteLibraryFile(const std::filesystem::path& file, std::span<const SerializedMesh> meshes) {
    // Encoding finishes before the file writer is called, so an exception while encoding leaves an
    // existing file as it was.
    WriteFileAtomically(file, engine::nrbf::Encode(meshes));
    std::size_t triangles = 0;
    for (const SerializedMesh& mesh : meshes) {
        triangles += mesh.triangles.size() / 3;
    }
    std::cout << fmt::format("wrote {}: {} meshes, {} triangles\n", file.string(), meshes.size(),
                             triangles);
}

}  // namespace rocktool
