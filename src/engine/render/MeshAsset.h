// A mesh stored as content (baked rocks and other authored shapes), in
// content/settings/<Name>.json:
//     {"type": "MeshAsset", "fields": {"vertices": [[0,0,0], ...], "triangles": [0, 1, 2, ...],
//                                      "colors": [...], "normals": [...]}}
// Colours and normals may be left out (the renderer then shades the faces flat). Owned by the
// ContentLibrary; the mesh is built once, on first use, and shared by every holder.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Reflection.h"

namespace engine {

class MeshAsset : public Asset {
    DELVE_TYPE(MeshAsset)

public:
    std::vector<Vector3> vertices;
    std::vector<std::int32_t> triangles;
    std::vector<Color> colors;
    std::vector<Vector3> normals;

    // Data that does not form a mesh (an index past the vertices, a count that does not match)
    // is logged with the asset's name and gives an empty mesh.
    const std::shared_ptr<Mesh>& mesh();

    static void Reflect(TypeBuilder<MeshAsset>& type) {
        type.Field("vertices", &MeshAsset::vertices)
            .Field("triangles", &MeshAsset::triangles)
            .Field("colors", &MeshAsset::colors)
            .Field("normals", &MeshAsset::normals);
    }

private:
    std::shared_ptr<Mesh> mesh_;
};

}  // namespace engine
