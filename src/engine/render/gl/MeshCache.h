// The GL copies of the meshes drawn: one vertex array per mesh, uploaded on first draw and again
// whenever the mesh changed, and released once no frame has drawn it for a while (so meshes that
// died take their GL buffers with them). Owned by the Renderer; needs its GL context.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "engine/render/Mesh.h"

namespace engine::gl {

struct GpuMesh {
    std::uint32_t vertexArray = 0;
    std::uint32_t vertexBuffer = 0;
    std::uint32_t indexBuffer = 0;
    std::int32_t indexCount = 0;
    std::uint32_t revision = 0;
    bool hasNormals = false;
    std::int64_t lastUsedFrame = 0;
};

class MeshCache {
public:
    MeshCache() = default;
    ~MeshCache();
    MeshCache(const MeshCache&) = delete;
    MeshCache& operator=(const MeshCache&) = delete;

    // The up-to-date GL copy of `mesh`, marked as used in `frame`.
    GpuMesh& Get(const Mesh& mesh, std::int64_t frame);
    // Frees copies unused for more than `frames` frames.
    void ReleaseUnused(std::int64_t frame, std::int64_t frames);
    std::size_t size() const { return meshes_.size(); }

private:
    static void Upload(const Mesh& mesh, GpuMesh& gpu);
    static void Free(GpuMesh& gpu);

    std::unordered_map<std::uint64_t, GpuMesh> meshes_;
};

}  // namespace engine::gl
