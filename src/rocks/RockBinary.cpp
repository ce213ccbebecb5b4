// Loading the rock library and the conversions between its records and engine meshes.
#include "rocks/RockBinary.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

#include "engine/base/Log.h"
#include "engine/content/ContentLibrary.h"
#include "engine/serialization/nrbf/Decoder.h"
#include "engine/serialization/nrbf/MeshListView.h"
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

using engine::nrbf::MeshArray;

// The library's vectors and colours are copied bit for bit into the engine's.
static_assert(sizeof(engine::Vector3) == 3 * sizeof(float));
static_assert(sizeof(engine::Color) == 4 * sizeof(float));

// The record's conversion, in its order: vertices, normals, colours, then the triangle list.
Mesh BuildMesh(std::span<const engine::Vector3> vertices, std::span<const engine::Vector3> normals,
               std::span<const engine::Color> colors, std::span<const std::int32_t> triangles) {
    Mesh mesh;
    mesh.SetVertices(vertices);
    mesh.SetNormals(normals);
    mesh.SetColors(colors);
    if (std::none_of(triangles.begin(), triangles.end(),
                     [](std::int32_t index) { return index < 0; })) {
        // The same indices read as unsigned (a signed integer's object may be read so), which
        // spares the signed overload its copy.
        mesh.SetTriangles(std::span<const std::uint32_t>(
            reinterpret_cast<const std::uint32_t*>(triangles.data()), triangles.size()));
    } else {
        mesh.SetTriangles(triangles);
    }
    return mesh;
}

}  // namespace

std::vector<Mesh> RockBinary::DecodeMeshes(std::span<const std::uint8_t> bytes) {
    const engine::nrbf::ObjectGraph graph = engine::nrbf::Decode(bytes);
    const engine::nrbf::MeshListView records(graph);
    // Straight from the decoded graph to the engine's types, through buffers every mesh reuses.
    std::vector<engine::Vector3> vertices;
    std::vector<engine::Vector3> normals;
    std::vector<engine::Color> colors;
    std::vector<std::int32_t> triangles;
    std::vector<Mesh> meshes;
    meshes.reserve(records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        engine::nrbf::CopyMeshArray(records, i, MeshArray::Vertices, vertices);
        engine::nrbf::CopyMeshArray(records, i, MeshArray::Normals, normals);
        engine::nrbf::CopyMeshArray(records, i, MeshArray::Colors, colors);
        engine::nrbf::CopyMeshArray(records, i, MeshArray::Triangles, triangles);
        try {
            meshes.push_back(BuildMesh(vertices, normals, colors, triangles));
        } catch (const std::invalid_argument& error) {
            throw std::invalid_argument(fmt::format("mesh {}: {}", i, error.what()));
        }
    }
    return meshes;
}

Mesh RockBinary::ToMesh(const sMesh& data) {
    const auto vectors = [](const std::vector<sVector3>& values) {
        std::vector<engine::Vector3> out;
        out.reserve(values.size());
        for (const sVector3& value : values) {
            out.push_back(ToVector3(value));
        }
        return out;
    };
    std::vector<engine::Color> colors;
    colors.reserve(data.colors.size());
    for (const sColor& color : data.colors) {
        colors.push_back(ToColor(color));
    }
    return BuildMesh(vectors(data.vertices), vectors(data.normals), colors, data.triangles);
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
