// The GL copies of the meshes drawn, uploaded on first draw and again whenever the mesh changed,
// and released once no frame has drawn it for a while (so meshes that died take their GL buffers
// with them). Shaders read a mesh's vertices from a buffer texture; its element buffer repeats the
// triangles once per instance, each copy offset by the vertex count, so that one plain draw call
// covers many instances. Owned by the Renderer; needs its GL context.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/render/Mesh.h"

namespace engine::gl {

struct GpuMesh {
    std::uint32_t vertexArray = 0;    // binds the element buffer; no attributes
    std::uint32_t vertexBuffer = 0;   // kTexelsPerVertex RGBA32F texels per vertex
    std::uint32_t vertexTexture = 0;  // the buffer texture over vertexBuffer
    std::uint32_t elementBuffer = 0;
    std::int32_t indexCount = 0;        // indices of one copy of the mesh
    std::int32_t vertexCount = 0;       // vertices of one copy of the mesh
    std::int32_t instanceCapacity = 0;  // copies the element buffer holds
    std::uint32_t revision = 0;
    bool hasNormals = false;
    bool closed = false;    // no hole or open rim: its back faces need not cast shadows
    bool tooLarge = false;  // more vertices than the driver's buffer textures hold
    std::int64_t lastUsedFrame = 0;
    std::vector<std::uint32_t> triangles;  // one copy, to repeat when the capacity grows
};

class MeshCache {
public:
    // Position, normal and colour, one RGBA32F texel each.
    static constexpr int kTexelsPerVertex = 3;
    // One draw call covers at most this many indices (and so never overflows a vertex id).
    static constexpr std::int64_t kMaxIndicesPerDraw = std::int64_t{1} << 22;

    MeshCache();
    ~MeshCache();
    MeshCache(const MeshCache&) = delete;
    MeshCache& operator=(const MeshCache&) = delete;

    // The up-to-date GL copy of `mesh`, marked as used in `frame`; null when the mesh has more
    // vertices than the driver's buffer textures hold (an error is logged once per mesh).
    GpuMesh* Get(const Mesh& mesh, std::int64_t frame);
    // Grows the element buffer of `gpu` to hold at least `instances` copies (up to the number one
    // draw call may cover); returns how many copies one draw call of it may cover.
    std::int32_t Reserve(GpuMesh& gpu, std::int32_t instances);
    // Frees copies unused for more than `frames` frames.
    void ReleaseUnused(std::int64_t frame, std::int64_t frames);
    std::size_t size() const { return meshes_.size(); }

private:
    void Upload(const Mesh& mesh, GpuMesh& gpu) const;
    static void Free(GpuMesh& gpu);

    std::int64_t maxTexels_ = 0;
    std::unordered_map<std::uint64_t, GpuMesh> meshes_;
};

}  // namespace engine::gl
