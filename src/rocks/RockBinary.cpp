// Loading the rock library and the conversions between its records and engine meshes.
#include "rocks/RockBinary.h"

#include <fmt/format.h>

#include <stdexcept>

#include "engine/base/Log.h"
#include "engine/content/ContentLibrary.h"
#include "engine/serialization/nrbf/MeshListDecode.h"
#include "engine/time/Random.h"

namespace RockTools {

using engine::Mesh;

std::shared_ptr<Mesh> RockBinary::GetRandomMesh() {
    InitializeOnFirstUse();
    if (!PredefinedMeshes) {
        Initialize();
        if (!PredefinedMeshes) {
            return nullptr;
        }
    }
    const Mesh* selected = SelectRandomMesh();
    if (selected == nullptr) {
        // An empty library may have been replaced since it was read: read it once more.
        Initialize();
        selected = SelectRandomMesh();
        if (selected == nullptr) {
            engine::Log::Error("the rock library {}.bytes holds no meshes", kResourceName);
            return nullptr;
        }
    }
    return std::make_shared<Mesh>(*selected);
}

void RockBinary::InitializeOnFirstUse() {
    std::optional<std::uint64_t> content;
    if (engine::ContentLibrary::HasInstance()) {
        content = engine::ContentLibrary::Instance().serial();
    }
    if (initializedFor_ && *initializedFor_ == content) {
        return;
    }
    initializedFor_ = content;
    PredefinedMeshes.reset();
    Initialize();
}

void RockBinary::Initialize() {
    try {
        const std::optional<std::vector<std::uint8_t>> bytes =
            engine::ContentLibrary::Instance().LoadBytes(kResourceName);
        if (!bytes) {
            throw std::runtime_error(
                fmt::format("Resources/{}.bytes is missing or unreadable", kResourceName));
        }
        PredefinedMeshes = DecodeMeshes(*bytes);
    } catch (const std::exception& error) {
        engine::Log::Error(kLoadFailedMessage);
        engine::Log::Error("{}.bytes: {}", kResourceName, error.what());
    }
}

const Mesh* RockBinary::SelectRandomMesh() {
    if (!PredefinedMeshes || PredefinedMeshes->empty()) {
        return nullptr;
    }
    const int count = static_cast<int>(PredefinedMeshes->size());
    return &(
        *PredefinedMeshes)[static_cast<std::size_t>(engine::Random::Instance().Range(0, count))];
}

namespace {

// The library's vectors and colours are copied bit for bit into the engine's.
static_assert(sizeof(engine::Vector3) == 3 * sizeof(float));
static_assert(sizeof(engine::Color) == 4 * sizeof(float));

// A library mesh's arrays in the engine's own types, as the stream stores them: the triangles as
// the bits of the stored 32-bit signed indices.
struct StoredMesh {
    engine::MeshBuffer<engine::Vector3> vertices;
    engine::MeshBuffer<std::uint32_t> triangles;
    engine::MeshBuffer<engine::Color> colors;
    engine::MeshBuffer<engine::Vector3> normals;
};

// The record's conversion, in its order: vertices, normals, colours, then the triangle list; the
// mesh takes the arrays over.
void FillMesh(Mesh& mesh, StoredMesh&& stored) {
    mesh.SetVertices(std::move(stored.vertices));
    mesh.SetNormals(std::move(stored.normals));
    mesh.SetColors(std::move(stored.colors));
    try {
        mesh.SetTriangles(std::move(stored.triangles));
    } catch (const std::invalid_argument&) {
        // Refused, so still there: named as the stored signed indices (an unsigned integer's
        // object may be read so), which calls a negative index negative.
        mesh.SetTriangles(std::span<const std::int32_t>(
            reinterpret_cast<const std::int32_t*>(stored.triangles.data()),
            stored.triangles.size()));
        throw;
    }
}

}  // namespace

std::vector<Mesh> RockBinary::DecodeMeshes(std::span<const std::uint8_t> bytes) {
    std::vector<StoredMesh> stored = engine::nrbf::DecodeMeshListAs<StoredMesh>(bytes).meshes;
    std::vector<Mesh> meshes(stored.size());
    for (std::size_t i = 0; i < stored.size(); ++i) {
        try {
            FillMesh(meshes[i], std::move(stored[i]));
        } catch (const std::invalid_argument& error) {
            throw std::invalid_argument(fmt::format("mesh {}: {}", i, error.what()));
        }
    }
    return meshes;
}

Mesh RockBinary::ToMesh(const sMesh& data) {
    StoredMesh stored;
    for (const sVector3& vertex : data.vertices) {
        stored.vertices.push_back(ToVector3(vertex));
    }
    for (const sVector3& normal : data.normals) {
        stored.normals.push_back(ToVector3(normal));
    }
    for (const sColor& color : data.colors) {
        stored.colors.push_back(ToColor(color));
    }
    for (const std::int32_t index : data.triangles) {
        stored.triangles.push_back(static_cast<std::uint32_t>(index));
    }
    Mesh mesh;
    FillMesh(mesh, std::move(stored));
    return mesh;
}

RockBinary::sMesh RockBinary::ToSMesh(const Mesh& mesh) {
    sMesh data;
    for (const engine::Vector3& vertex : mesh.vertices()) {
        data.vertices.push_back(ToSVector3(vertex));
    }
    for (const engine::Vector3& normal : mesh.normals()) {
        data.normals.push_back(ToSVector3(normal));
    }
    for (const engine::Color& color : mesh.colors()) {
        data.colors.push_back(ToSColor(color));
    }
    for (const std::uint32_t index : mesh.triangles()) {
        data.triangles.push_back(static_cast<std::int32_t>(index));
    }
    return data;
}

}  // namespace RockTools
