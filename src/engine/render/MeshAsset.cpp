/*
 * Builds the mesh from the stored arrays once; later edits to those arrays do not reach it.
 */
#include "engine/render/MeshAsset.h"

#include <stdexcept>

#include "engine/base/Log.h"

namespace engine {

const std::shared_ptr<Mesh>& MeshAsset::mesh() {
    if (mesh_) {
        return mesh_;
    }
    mesh_ = std::make_shared<Mesh>();
    mesh_->SetName(name());
    try {
        mesh_->SetVertices(vertices);
        mesh_->SetNormals(normals);
        mesh_->SetColors(colors);
        mesh_->SetTriangles(std::span<const std::int32_t>(triangles));
    } catch (const std::invalid_argument& error) {
        Log::Error("mesh asset '{}': {}", name(), error.what());
        // Drops what the setters before the throw had stored; mesh_ stays set, so the failure is
        // logged once.
        mesh_->Clear();
    }
    return mesh_;
}

}  // namespace engine
