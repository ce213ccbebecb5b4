// The library of ready-made rock meshes that the rock generator takes its pieces from: the
// raw-bytes resource "RockBinary" (content/Resources/RockBinary.bytes), a list of `sMesh`
// records, decoded once and kept; every request hands out a copy the caller owns. Static only.
// The decoded meshes belong to the content library they were read from: when another content
// library is bound (a new run, a new test) the class starts over as on first use.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/serialization/nrbf/MeshList.h"

namespace RockTools {

class RockBinary {
public:
    // The records of the file. The rock tools expect meshes in separated form: triangle k uses
    // vertices 3k, 3k+1 and 3k+2, with one colour and one normal per vertex.
    using sVector3 = engine::nrbf::Float3;
    using sColor = engine::nrbf::Color4;
    using sMesh = engine::nrbf::SerializedMesh;

    static constexpr std::string_view kResourceName = "RockBinary";
    // Logged for every failed load, whatever the cause; the cause follows on a line of its own.
    static constexpr std::string_view kLoadFailedMessage =
        "RockBinary file not found! [RockBinary.bytes] should exists inside [Resources] folder";

    // A fresh copy of one library mesh, chosen uniformly with the engine's Random; null (after
    // a logged error) when the library cannot be loaded or holds no mesh. Every call without a
    // library tries to load it again.
    static std::shared_ptr<engine::Mesh> GetRandomMesh();

    // The file's bytes as engine meshes, in file order. Throws engine::nrbf::DecodeError for a
    // broken stream, engine::nrbf::MeshLibraryError for a graph that is not a list of `sMesh`,
    // and std::invalid_argument naming the record whose arrays do not make a mesh (a triangle
    // index past the vertices, colours or normals of another count than the vertices).
    static std::vector<engine::Mesh> DecodeMeshes(std::span<const std::uint8_t> bytes);

    // Vertices, then normals, then colours, then the triangle list; an empty colour or normal
    // array gives a mesh without that attribute. Throws std::invalid_argument as above.
    static engine::Mesh ToMesh(const sMesh& data);
    // The inverse: positions, normals, colours and triangles copied element by element.
    static sMesh ToSMesh(const engine::Mesh& mesh);
    static engine::Vector3 ToVector3(sVector3 value) { return {value.x, value.y, value.z}; }
    static sVector3 ToSVector3(engine::Vector3 value) { return {value.x, value.y, value.z}; }
    static engine::Color ToColor(sColor value) { return {value.r, value.g, value.b, value.a}; }
    static sColor ToSColor(engine::Color value) { return {value.r, value.g, value.b, value.a}; }

private:
    // Runs Initialize the first time the class is used with the bound content library.
    static void InitializeOnFirstUse();
    // Loads and decodes the resource into PredefinedMeshes; a failure is logged and keeps the
    // meshes loaded before (none on the first load).
    static void Initialize();
    // A library mesh drawn uniformly; null when the library holds none.
    static const engine::Mesh* SelectRandomMesh();

    static inline std::optional<std::vector<engine::Mesh>> PredefinedMeshes;
    // The serial of the content library the class was first used with (none: no library bound).
    static inline std::optional<std::optional<std::uint64_t>> initializedFor_;
};

}  // namespace RockTools
