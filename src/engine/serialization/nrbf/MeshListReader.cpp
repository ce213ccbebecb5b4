/*
 * Decodes mesh list streams into SerializedMesh records; the library form keeps the meshes and
 * drops capacity and version.
 */
#include "engine/serialization/nrbf/MeshList.h"
#include "engine/serialization/nrbf/MeshListDecode.h"

namespace engine::nrbf {

MeshList DecodeMeshList(std::span<const std::uint8_t> bytes) {
    return DecodeMeshListAs<SerializedMesh>(bytes);
}

std::vector<SerializedMesh> DecodeMeshLibrary(std::span<const std::uint8_t> bytes) {
    return DecodeMeshList(bytes).meshes;
}

}  // namespace engine::nrbf
