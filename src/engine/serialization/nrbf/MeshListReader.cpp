// Reads a decoded graph as a mesh list, copying every mesh out of it.
#include "engine/serialization/nrbf/Decoder.h"
#include "engine/serialization/nrbf/MeshList.h"
#include "engine/serialization/nrbf/MeshListView.h"

namespace engine::nrbf {

MeshList DecodeMeshList(std::span<const std::uint8_t> bytes) {
    const ObjectGraph graph = Decode(bytes);
    const MeshListView view(graph);
    MeshList result;
    result.capacity = view.capacity();
    result.version = view.version();
    result.meshes.reserve(view.size());
    for (std::size_t i = 0; i < view.size(); ++i) {
        result.meshes.push_back({CopyMeshArray<Float3>(view, i, MeshArray::Vertices),
                                 CopyMeshArray<std::int32_t>(view, i, MeshArray::Triangles),
                                 CopyMeshArray<Color4>(view, i, MeshArray::Colors),
                                 CopyMeshArray<Float3>(view, i, MeshArray::Normals)});
    }
    return result;
}

std::vector<SerializedMesh> DecodeMeshLibrary(std::span<const std::uint8_t> bytes) {
    return DecodeMeshList(bytes).meshes;
}

}  // namespace engine::nrbf
