#include "engine/render/gl/MeshCache.h"

#include <epoxy/gl.h>

#include <vector>

namespace engine::gl {

namespace {

constexpr int kFloatsPerVertex = 10;  // position, normal, colour

}  // namespace

MeshCache::~MeshCache() {
    for (auto& [id, gpu] : meshes_) {
        Free(gpu);
    }
}

GpuMesh& MeshCache::Get(const Mesh& mesh, std::int64_t frame) {
    auto [it, added] = meshes_.try_emplace(mesh.id());
    GpuMesh& gpu = it->second;
    if (added || gpu.revision != mesh.revision()) {
        Upload(mesh, gpu);
    }
    gpu.lastUsedFrame = frame;
    return gpu;
}

void MeshCache::ReleaseUnused(std::int64_t frame, std::int64_t frames) {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (frame - it->second.lastUsedFrame > frames) {
            Free(it->second);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
}

void MeshCache::Upload(const Mesh& mesh, GpuMesh& gpu) {
    if (gpu.vertexArray == 0) {
        glGenVertexArrays(1, &gpu.vertexArray);
        glGenBuffers(1, &gpu.vertexBuffer);
        glGenBuffers(1, &gpu.indexBuffer);
    }
    const auto positions = mesh.vertices();
    const auto normals = mesh.normals();
    const auto colors = mesh.colors();
    std::vector<float> data(positions.size() * kFloatsPerVertex);
    for (std::size_t i = 0; i < positions.size(); ++i) {
        float* v = &data[i * kFloatsPerVertex];
        const Vector3 n = normals.empty() ? Vector3(0.0f) : normals[i];
        const Color c = colors.empty() ? Color{1.0f, 1.0f, 1.0f, 1.0f} : colors[i];
        const float values[kFloatsPerVertex] = {
            positions[i].x, positions[i].y, positions[i].z, n.x, n.y, n.z, c.r, c.g, c.b, c.a};
        std::copy(std::begin(values), std::end(values), v);
    }
    glBindVertexArray(gpu.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 GL_STATIC_DRAW);
    const GLsizei stride = kFloatsPerVertex * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(6 * sizeof(float)));
    const auto triangles = mesh.triangles();
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(triangles.size() * sizeof(std::uint32_t)),
                 triangles.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    gpu.indexCount = static_cast<std::int32_t>(triangles.size());
    gpu.revision = mesh.revision();
    gpu.hasNormals = mesh.HasNormals();
}

void MeshCache::Free(GpuMesh& gpu) {
    glDeleteVertexArrays(1, &gpu.vertexArray);
    glDeleteBuffers(1, &gpu.vertexBuffer);
    glDeleteBuffers(1, &gpu.indexBuffer);
    gpu = {};
}

}  // namespace engine::gl
