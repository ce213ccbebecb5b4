/*
 * Keeps one GPU record per mesh id. Get makes or refreshes a record through Upload, which writes
 * the vertices into a buffer texture and keeps one copy of the triangles in memory; Reserve then
 * repeats those triangles in the element buffer for as many instances as a draw needs. So Get has
 * to come before Reserve, and Reserve before the draw. ReleaseUnused erases records by the frame
 * Get last stamped on them, which ends the life of pointers handed out earlier.
 */
#include "engine/render/gl/MeshCache.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <span>

#include "engine/base/Log.h"
#include "engine/render/gl/FlatWeld.h"

namespace engine::gl {

MeshCache::MeshCache() {
    GLint texels = 0;
    // Read once here, so a GL context has to be current when the cache is built.
    glGetIntegerv(GL_MAX_TEXTURE_BUFFER_SIZE, &texels);
    maxTexels_ = texels;
}

MeshCache::~MeshCache() {
    for (auto& [id, gpu] : meshes_) {
        Free(gpu);
    }
}

GpuMesh* MeshCache::Get(const Mesh& mesh, std::int64_t frame) {
    // Records of an unordered_map do not move when others are added, so the pointer returned stays
    // good until ReleaseUnused erases its record.
    auto [it, added] = meshes_.try_emplace(mesh.id());
    GpuMesh& gpu = it->second;
    if (added || gpu.revision != mesh.revision()) {
        Upload(mesh, gpu);
    }
    gpu.lastUsedFrame = frame;
    return gpu.tooLarge ? nullptr : &gpu;
}

// With 36 indices and 24 vertices, 4194304 / 36 gives 116508 copies a draw. A mesh with more
// indices than the limit would give 0 and is raised to 1, so a caller stepping by the result
// always moves on.
std::int32_t MeshCache::Reserve(GpuMesh& gpu, std::int32_t instances) {
    // Vertex ids run up to copies times vertices, so the vertex count bounds the copies as well.
    const auto perDraw = static_cast<std::int32_t>(std::max<std::int64_t>(
        std::min<std::int64_t>(
            kMaxIndicesPerDraw / std::max(gpu.indexCount, 1),
            std::numeric_limits<std::int32_t>::max() / std::max(gpu.vertexCount, 1)),
        1));
    instances = std::min(instances, perDraw);
    if (instances > gpu.instanceCapacity) {
        // Room to spare, so that a crowd growing by a few does not rebuild the buffer each frame.
        const std::int32_t capacity =
            std::min(std::max(instances, gpu.instanceCapacity * 2), perDraw);
        std::vector<std::uint32_t> elements;
        elements.reserve(static_cast<std::size_t>(capacity) * gpu.triangles.size());
        for (std::int32_t copy = 0; copy < capacity; ++copy) {
            // Copy 2 of a mesh of 24 vertices turns index 5 into 53.
            const auto offset =
                static_cast<std::uint32_t>(copy) * static_cast<std::uint32_t>(gpu.vertexCount);
            for (const std::uint32_t index : gpu.triangles) {
                elements.push_back(offset + index);
            }
        }
        // The element buffer binding is part of the vertex array's state, so the array is bound
        // first.
        glBindVertexArray(gpu.vertexArray);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.elementBuffer);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(elements.size() * sizeof(std::uint32_t)),
                     elements.data(), GL_STATIC_DRAW);
        glBindVertexArray(0);
        gpu.instanceCapacity = capacity;
    }
    return perDraw;
}

void MeshCache::ReleaseUnused(std::int64_t frame, std::int64_t frames) {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        // A mesh last used in frame 100 with `frames` at 120 stays in frame 220 and goes in frame
        // 221.
        if (frame - it->second.lastUsedFrame > frames) {
            Free(it->second);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
}

void MeshCache::Upload(const Mesh& mesh, GpuMesh& gpu) const {
    // Flat meshes have a vertex per corner; merged, they shade a fraction of the vertices.
    const std::optional<WeldedMesh> welded = WeldFlatMesh(mesh);
    const auto positions = welded ? std::span<const Vector3>(welded->positions) : mesh.vertices();
    const auto normals = welded ? std::span<const Vector3>() : mesh.normals();
    const auto colors = welded ? std::span<const Color>(welded->colors) : mesh.colors();
    const auto triangles =
        welded ? std::span<const std::uint32_t>(welded->triangles) : mesh.triangles();
    // Recorded before the size test, so that a mesh too large is not tried and logged again while
    // its revision stands.
    gpu.revision = mesh.revision();
    // A driver limit of 65536 texels allows 21845 vertices, at three texels each.
    gpu.tooLarge = static_cast<std::int64_t>(positions.size()) * kTexelsPerVertex > maxTexels_;
    if (gpu.tooLarge) {
        Log::Error("a mesh of {} vertices is not drawn: this GL holds {} per mesh",
                   positions.size(), maxTexels_ / kTexelsPerVertex);
        return;
    }
    if (gpu.vertexArray == 0) {
        glGenVertexArrays(1, &gpu.vertexArray);
        glGenBuffers(1, &gpu.vertexBuffer);
        glGenTextures(1, &gpu.vertexTexture);
        glGenBuffers(1, &gpu.elementBuffer);
    }
    std::vector<Vector4> texels;
    texels.reserve(positions.size() * kTexelsPerVertex);
    for (std::size_t i = 0; i < positions.size(); ++i) {
        // The zero normal only fills the texel: hasNormals below tells the renderer to ask for
        // flat normals.
        const Vector3 n = normals.empty() ? Vector3(0.0f) : normals[i];
        const Color c = colors.empty() ? Color{1.0f, 1.0f, 1.0f, 1.0f} : colors[i];
        texels.insert(texels.end(),
                      {Vector4(positions[i], 1.0f), Vector4(n, 0.0f), Vector4(c.r, c.g, c.b, c.a)});
    }
    glBindBuffer(GL_TEXTURE_BUFFER, gpu.vertexBuffer);
    glBufferData(GL_TEXTURE_BUFFER, static_cast<GLsizeiptr>(texels.size() * sizeof(Vector4)),
                 texels.data(), GL_STATIC_DRAW);
    glBindTexture(GL_TEXTURE_BUFFER, gpu.vertexTexture);
    glTexBuffer(GL_TEXTURE_BUFFER, GL_RGBA32F, gpu.vertexBuffer);
    glBindTexture(GL_TEXTURE_BUFFER, 0);
    glBindBuffer(GL_TEXTURE_BUFFER, 0);
    gpu.triangles.assign(triangles.begin(), triangles.end());
    gpu.indexCount = static_cast<std::int32_t>(triangles.size());
    gpu.vertexCount = static_cast<std::int32_t>(positions.size());
    gpu.hasNormals = !normals.empty();
    gpu.closed = IsClosed(triangles);
    // The copies in the element buffer were made from the old triangles.
    gpu.instanceCapacity = 0;
}

void MeshCache::Free(GpuMesh& gpu) {
    // GL ignores the name 0, so a record that never got its buffers can be freed too.
    glDeleteVertexArrays(1, &gpu.vertexArray);
    glDeleteBuffers(1, &gpu.vertexBuffer);
    glDeleteTextures(1, &gpu.vertexTexture);
    glDeleteBuffers(1, &gpu.elementBuffer);
    gpu = {};
}

}  // namespace engine::gl
