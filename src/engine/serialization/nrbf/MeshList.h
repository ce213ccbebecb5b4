// The rock mesh library file: a list of meshes stored as one object graph (the platform's generic
// list of `RockTools.RockBinary+sMesh` records). Plain data, owned by whoever decoded or built it.
#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

namespace engine::nrbf {

struct Float3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    bool operator==(const Float3&) const = default;
};

struct Color4 {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;
    bool operator==(const Color4&) const = default;
};

// One `sMesh` record. A member stored as null reads as an empty array.
struct SerializedMesh {
    std::vector<Float3> vertices;
    std::vector<std::int32_t> triangles;
    std::vector<Color4> colors;
    std::vector<Float3> normals;
    bool operator==(const SerializedMesh&) const = default;
};

// The list as stored, with its meshes in `Mesh`, a struct of vectors named as the record's
// members: `capacity` is the length of its item array (at least the mesh count, the rest null);
// `version` is its modification counter, kept only so a file can be written back unchanged.
template <typename Mesh>
struct MeshListOf {
    std::vector<Mesh> meshes;
    std::int32_t capacity = 0;
    std::int32_t version = 0;
};

using MeshList = MeshListOf<SerializedMesh>;

// A well-formed stream whose graph is not a list of `sMesh` records.
class MeshLibraryError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws DecodeError for a broken stream and MeshLibraryError for a graph of the wrong shape.
MeshList DecodeMeshList(std::span<const std::uint8_t> bytes);
std::vector<SerializedMesh> DecodeMeshLibrary(std::span<const std::uint8_t> bytes);

// Writes the list record for record as the platform's own formatter does. Throws
// std::invalid_argument when `capacity` is smaller than the mesh count.
std::vector<std::uint8_t> Encode(const MeshList& list);
// As above, for a list that was filled by adding `meshes` one by one to an empty list.
std::vector<std::uint8_t> Encode(std::span<const SerializedMesh> meshes);

}  // namespace engine::nrbf
