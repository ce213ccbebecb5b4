// The rock library file as the tool reads and writes it: a list of mesh records in the object
// stream the game decodes. Errors name the file and say whether it is no object stream at all or
// a stream of something other than rock meshes.
#pragma once

#include <filesystem>
#include <span>
#include <vector>

#include "engine/serialization/nrbf/MeshList.h"

namespace rocktool {

// The meshes in file order; std::runtime_error naming the file when it is missing, unreadable,
// not an object stream (with the byte offset decoding stopped at) or not a list of rock meshes.
std::vector<engine::nrbf::SerializedMesh> ReadLibraryFile(const std::filesystem::path& file);
// Writes the meshes as one list, the way the game's library file is stored (see
// WriteFileAtomically), and says on standard output what it wrote. An empty span writes an empty
// list.
void WriteLibraryFile(const std::filesystem::path& file,
                      std::span<const engine::nrbf::SerializedMesh> meshes);

}  // namespace rocktool
