// Triangle geometry on the CPU: positions, optional per-vertex normals, colours and two uv sets,
// and one triangle list. A plain value type (copies are independent) that needs no GL context, so
// tools and tests use it headless; the renderer uploads it when drawn and again after a change.
// Every setter copies a caller-owned span, or takes over a vector handed to it; nothing keeps the
// caller's memory.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/base/UninitializedGrowth.h"
#include "engine/math/Math.h"
#include "engine/render/Bounds.h"

namespace engine {

class Mesh;

// The arrays a mesh keeps. Growing one leaves its new elements unwritten: every mesh routine and
// reader that fills one writes each element right after, so a large mesh's memory is written once.
template <class T>
using MeshBuffer = std::vector<T, UninitializedGrowth<T>>;

// One part of a combined mesh: the mesh and the matrix taking its vertices to the result's space.
struct CombineInstance {
    const Mesh* mesh = nullptr;
    Matrix4x4 transform{1.0f};
};

class Mesh {
public:
    Mesh();
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh& other);
    Mesh(Mesh&& other) noexcept;
    Mesh& operator=(Mesh&& other) noexcept;
    ~Mesh() = default;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    std::span<const Vector3> vertices() const { return vertices_; }
    std::span<const Vector3> normals() const { return normals_; }
    std::span<const Color> colors() const { return colors_; }
    std::span<const Vector2> uv() const { return uv_; }
    std::span<const Vector2> uv2() const { return uv2_; }
    // Three vertex indices per triangle; front faces wind clockwise seen from the front.
    std::span<const std::uint32_t> triangles() const { return triangles_; }
    std::size_t vertexCount() const { return vertices_.size(); }
    std::size_t triangleCount() const { return triangles_.size() / 3; }
    bool HasNormals() const { return !normals_.empty(); }
    bool HasColors() const { return !colors_.empty(); }

    // Positions first, then the other attributes, then the triangles (as when building a mesh by
    // hand). Setting positions of another count drops normals, colours and uvs of the old count.
    // Throws std::invalid_argument when the triangle list names a vertex past the new count.
    void SetVertices(std::span<const Vector3> vertices);
    void SetVertices(MeshBuffer<Vector3>&& vertices);
    // Each must be empty (the attribute is dropped) or exactly one per vertex; else
    // std::invalid_argument and the mesh is unchanged.
    void SetNormals(std::span<const Vector3> normals);
    void SetNormals(MeshBuffer<Vector3>&& normals);
    void SetColors(std::span<const Color> colors);
    void SetColors(MeshBuffer<Color>&& colors);
    void SetUV(std::span<const Vector2> uv);
    void SetUV2(std::span<const Vector2> uv);
    // A multiple of three indices, each below vertexCount(); negative ones (from 32-bit signed
    // lists) count as out of range. Else std::invalid_argument and the mesh is unchanged.
    void SetTriangles(std::span<const std::uint32_t> triangles);
    void SetTriangles(std::span<const std::int32_t> triangles);
    void SetTriangles(MeshBuffer<std::uint32_t>&& triangles);
    void Clear();

    // The box around every position, kept up to date by SetVertices.
    const Bounds& bounds() const { return bounds_; }

    // Each vertex gets the normalised sum of the normals of the triangles that use it, weighted by
    // their area; where no vertex is shared this is the flat normal of each face. Vertices no
    // triangle uses, and ones only degenerate triangles use, get a zero normal.
    void RecalculateNormals();
    // Flat shading: every corner of every triangle becomes a vertex of its own (carrying its
    // colour and uvs) with the face normal, and the triangle list becomes 0, 1, 2, ...
    void RecalculateFlatNormals();

    // One mesh from many, in their order: positions moved by each matrix, normals turned by its
    // inverse transpose, colours and uvs carried over. An attribute that only some parts have is
    // filled for the others (white, zero uv, zero normal), so indices stay aligned. A mirroring
    // matrix reverses its part's winding so the faces keep pointing out. Parts with a null mesh
    // are skipped; an empty span gives an empty mesh.
    static Mesh Combine(std::span<const CombineInstance> parts);

    // Names this geometry for the renderer's upload cache: unique per mesh object for the life of
    // the process (a copy gets a new one); the revision moves on with every change.
    std::uint64_t id() const { return id_; }
    std::uint32_t revision() const { return revision_; }

private:
    void Changed() { ++revision_; }
    // Throws std::invalid_argument unless every index of the current triangle list is below
    // `vertexCount`; then drops the per-vertex attributes if that is another count.
    void PrepareForVertices(std::size_t vertexCount);
    // Throws std::invalid_argument unless `triangles` is a list for the current vertices.
    template <class Index>
    void CheckTriangleList(std::span<const Index> triangles) const;
    static std::uint64_t NextId();

    std::string name_;
    MeshBuffer<Vector3> vertices_;
    MeshBuffer<Vector3> normals_;
    MeshBuffer<Color> colors_;
    MeshBuffer<Vector2> uv_;
    MeshBuffer<Vector2> uv2_;
    MeshBuffer<std::uint32_t> triangles_;
    Bounds bounds_;
    std::uint64_t id_;
    std::uint32_t revision_ = 0;
};

}  // namespace engine
