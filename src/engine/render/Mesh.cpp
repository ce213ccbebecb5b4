/*
 * Holds a mesh's geometry and keeps its arrays consistent: an attribute is either empty or has one
 * value per vertex, and triangle indices stay within the vertices. The setters check their input
 * before they change anything, then store it and call Changed(). Vertices go in before the
 * attributes and triangles that are checked against them. The normal calculations and Combine
 * build on these rules and index the arrays without further checks. An id tells mesh objects
 * apart, and copies and moves treat it differently.
 */
#include "engine/render/Mesh.h"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <type_traits>

namespace engine {

namespace {

// An empty span passes: giving a setter no values is how an attribute is removed.
template <class T>
void CheckPerVertex(std::span<const T> values, std::size_t vertexCount, const char* what) {
    if (!values.empty() && values.size() != vertexCount) {
        throw std::invalid_argument(fmt::format("a mesh with {} vertices was given {} {}",
                                                vertexCount, values.size(), what));
    }
}

// Adds exactly `count` values when `values` is empty or of that length, so the output stays in
// step with the vertices.
template <class T>
void AppendOrFill(MeshBuffer<T>& out, std::span<const T> values, std::size_t count, T fill) {
    if (values.empty()) {
        out.insert(out.end(), count, fill);
    } else {
        out.insert(out.end(), values.begin(), values.end());
    }
}

template <class Index>
bool IsNegative(Index index) {
    if constexpr (std::is_signed_v<Index>) {
        return index < 0;
    }
    return false;
}

// The first of `indices` at or past `count`, or nullptr; negative indices count as past it. The
// usual case, all of them in range, is one pass the compiler vectorises: signed indices are
// judged by their least and greatest, unsigned ones by their greatest.
template <class Index>
const Index* FirstOutOfRange(std::span<const Index> indices, std::size_t count) {
    if (indices.empty()) {
        return nullptr;
    }
    // Starting at 0 is enough: `least` drops below it only when some index is negative. For {0, 2,
    // 5} and 4 vertices the greatest is 5, so the search below runs and returns the 5. With no
    // vertices even index 0 fails the test.
    Index least = 0;
    Index greatest = 0;
    for (const Index index : indices) {
        if constexpr (std::is_signed_v<Index>) {
            least = index < least ? index : least;
        }
        greatest = index > greatest ? index : greatest;
    }
    if (!IsNegative(least) && static_cast<std::make_unsigned_t<Index>>(greatest) < count) {
        return nullptr;
    }
    // The pass above has shown that one exists, so the search cannot come back with end() and the
    // dereference is valid.
    return &*std::find_if(indices.begin(), indices.end(), [count](Index index) {
        return IsNegative(index) || static_cast<std::make_unsigned_t<Index>>(index) >= count;
    });
}

Vector3 FaceNormal(const Vector3& a, const Vector3& b, const Vector3& c) {
    // Not normalised: its length is twice the triangle's area.
    return glm::cross(b - a, c - a);
}

// Triangles without area, and vertices no triangle uses, have a zero sum; dividing by its length
// would give NaN.
Vector3 NormalizedOrZero(const Vector3& v) {
    const float length = glm::length(v);
    return length > 1e-20f ? v / length : Vector3(0.0f);
}

}  // namespace

// Atomic, so meshes created on several threads still get different ids. Counting starts at 1, so 0
// is not handed out first.
std::uint64_t Mesh::NextId() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

Mesh::Mesh() : id_(NextId()) {}

// The copy can be edited apart from its source, so it gets an id of its own.
Mesh::Mesh(const Mesh& other)
    : name_(other.name_),
      vertices_(other.vertices_),
      normals_(other.normals_),
      colors_(other.colors_),
      uv_(other.uv_),
      uv2_(other.uv2_),
      triangles_(other.triangles_),
      bounds_(other.bounds_),
      id_(NextId()) {}

// The target stays the same object with the same id and only reports new content through
// Changed().
Mesh& Mesh::operator=(const Mesh& other) {
    if (this != &other) {
        name_ = other.name_;
        vertices_ = other.vertices_;
        normals_ = other.normals_;
        colors_ = other.colors_;
        uv_ = other.uv_;
        uv2_ = other.uv2_;
        triangles_ = other.triangles_;
        bounds_ = other.bounds_;
        Changed();
    }
    return *this;
}

// Id and revision move along with the geometry, so whatever was cached under them still fits the
// new object.
Mesh::Mesh(Mesh&& other) noexcept
    : name_(std::move(other.name_)),
      vertices_(std::move(other.vertices_)),
      normals_(std::move(other.normals_)),
      colors_(std::move(other.colors_)),
      uv_(std::move(other.uv_)),
      uv2_(std::move(other.uv2_)),
      triangles_(std::move(other.triangles_)),
      bounds_(other.bounds_),
      id_(other.id_),
      revision_(other.revision_) {
    // The emptied source is other geometry now, so it must not share the cache entry.
    other.Clear();
    other.id_ = NextId();
}

// Unlike the move constructor, both sides keep their ids: the target reports new content and the
// source, through Clear(), that it is empty.
Mesh& Mesh::operator=(Mesh&& other) noexcept {
    if (this != &other) {
        name_ = std::move(other.name_);
        vertices_ = std::move(other.vertices_);
        normals_ = std::move(other.normals_);
        colors_ = std::move(other.colors_);
        uv_ = std::move(other.uv_);
        uv2_ = std::move(other.uv2_);
        triangles_ = std::move(other.triangles_);
        bounds_ = other.bounds_;
        Changed();
        other.Clear();
    }
    return *this;
}

// Must run before vertices_ is replaced, since it compares the new count with the old. Triangles
// already set have to fit: if they use vertex 7, giving 6 vertices throws and leaves the mesh as
// it was. To shrink a mesh that far, call Clear() or set other triangles first.
void Mesh::PrepareForVertices(std::size_t vertexCount) {
    if (const std::uint32_t* index =
            FirstOutOfRange(std::span<const std::uint32_t>(triangles_), vertexCount)) {
        throw std::invalid_argument(fmt::format(
            "the triangles use vertex {} but only {} vertices were given", *index, vertexCount));
    }
    // Attributes of another length would break the one-per-vertex rule. With an equal count they
    // stay, so positions can be moved without setting colours and uvs again.
    if (vertexCount != vertices_.size()) {
        normals_.clear();
        colors_.clear();
        uv_.clear();
        uv2_.clear();
    }
}

template <class Index>
void Mesh::CheckTriangleList(std::span<const Index> triangles) const {
    // Found first but reported last: a negative index and a wrong list length take precedence. For
    // {5, -1, 0} on 3 vertices `outside` points at the 5, yet the message names -1.
    const Index* outside = FirstOutOfRange(triangles, vertices_.size());
    if constexpr (std::is_signed_v<Index>) {
        if (outside != nullptr) {
            const auto negative = std::find_if(triangles.begin(), triangles.end(),
                                               [](Index index) { return IsNegative(index); });
            if (negative != triangles.end()) {
                throw std::invalid_argument(
                    fmt::format("triangle index {} is negative", *negative));
            }
        }
    }
    if (triangles.size() % 3 != 0) {
        throw std::invalid_argument(fmt::format(
            "a triangle list needs three indices per triangle, not {}", triangles.size()));
    }
    if (outside != nullptr) {
        throw std::invalid_argument(fmt::format("triangle index {} is past the mesh's {} vertices",
                                                *outside, vertices_.size()));
    }
}

// With an unchanged vertex count the old normals remain, so after a change of form they need
// RecalculateNormals or SetNormals.
void Mesh::SetVertices(std::span<const Vector3> vertices) {
    PrepareForVertices(vertices.size());
    vertices_.assign(vertices.begin(), vertices.end());
    bounds_ = Bounds::Enclosing(vertices_);
    Changed();
}

// The check comes before the move, so when it throws the caller still has its buffer.
void Mesh::SetVertices(MeshBuffer<Vector3>&& vertices) {
    PrepareForVertices(vertices.size());
    vertices_ = std::move(vertices);
    bounds_ = Bounds::Enclosing(vertices_);
    Changed();
}

void Mesh::SetNormals(std::span<const Vector3> normals) {
    CheckPerVertex(normals, vertices_.size(), "normals");
    normals_.assign(normals.begin(), normals.end());
    Changed();
}

void Mesh::SetNormals(MeshBuffer<Vector3>&& normals) {
    CheckPerVertex(std::span<const Vector3>(normals), vertices_.size(), "normals");
    normals_ = std::move(normals);
    Changed();
}

void Mesh::SetColors(std::span<const Color> colors) {
    CheckPerVertex(colors, vertices_.size(), "colours");
    colors_.assign(colors.begin(), colors.end());
    Changed();
}

void Mesh::SetColors(MeshBuffer<Color>&& colors) {
    CheckPerVertex(std::span<const Color>(colors), vertices_.size(), "colours");
    colors_ = std::move(colors);
    Changed();
}

void Mesh::SetUV(std::span<const Vector2> uv) {
    CheckPerVertex(uv, vertices_.size(), "uvs");
    uv_.assign(uv.begin(), uv.end());
    Changed();
}

void Mesh::SetUV2(std::span<const Vector2> uv) {
    CheckPerVertex(uv, vertices_.size(), "secondary uvs");
    uv2_.assign(uv.begin(), uv.end());
    Changed();
}

// Indices are checked against the vertices present now, so on an empty mesh any index throws.
void Mesh::SetTriangles(std::span<const std::uint32_t> triangles) {
    CheckTriangleList(triangles);
    triangles_.assign(triangles.begin(), triangles.end());
    Changed();
}

void Mesh::SetTriangles(std::span<const std::int32_t> triangles) {
    CheckTriangleList(triangles);
    triangles_.resize(triangles.size());
    // The check has ruled out negative indices, so the cast keeps each value.
    std::ranges::transform(triangles, triangles_.begin(),
                           [](std::int32_t index) { return static_cast<std::uint32_t>(index); });
    Changed();
}

void Mesh::SetTriangles(MeshBuffer<std::uint32_t>&& triangles) {
    CheckTriangleList(std::span<const std::uint32_t>(triangles));
    triangles_ = std::move(triangles);
    Changed();
}

// Name and id stay. With the triangles gone, SetVertices accepts any number of vertices again.
void Mesh::Clear() {
    vertices_.clear();
    normals_.clear();
    colors_.clear();
    uv_.clear();
    uv2_.clear();
    triangles_.clear();
    bounds_ = {};
    Changed();
}

// Smooth normals: each vertex sums the unnormalised normals of its triangles, so large triangles
// count for more. Where triangles of area 2 and 0.5 meet, their normals have lengths 4 and 1 and
// weigh 4 to 1.
void Mesh::RecalculateNormals() {
    MeshBuffer<Vector3> sums(vertices_.size(), Vector3(0.0f));
    for (std::size_t i = 0; i + 2 < triangles_.size(); i += 3) {
        const std::uint32_t a = triangles_[i];
        const std::uint32_t b = triangles_[i + 1];
        const std::uint32_t c = triangles_[i + 2];
        const Vector3 face = FaceNormal(vertices_[a], vertices_[b], vertices_[c]);
        sums[a] += face;
        sums[b] += face;
        sums[c] += face;
    }
    for (Vector3& sum : sums) {
        sum = NormalizedOrZero(sum);
    }
    normals_ = std::move(sums);
    Changed();
}

// Gives each triangle corner a vertex of its own, because a shared vertex cannot hold the
// different normals of its faces. A cube of 8 vertices and 12 triangles ends up with 36 vertices.
// Vertices no triangle uses disappear.
void Mesh::RecalculateFlatNormals() {
    const std::size_t corners = triangles_.size();
    MeshBuffer<Vector3> positions(corners);
    MeshBuffer<Vector3> normals(corners);
    // An attribute the mesh lacks stays empty, and the loop below then skips it.
    MeshBuffer<Color> colors(colors_.empty() ? 0 : corners);
    MeshBuffer<Vector2> uv(uv_.empty() ? 0 : corners);
    MeshBuffer<Vector2> uv2(uv2_.empty() ? 0 : corners);
    for (std::size_t i = 0; i < corners; ++i) {
        const std::uint32_t source = triangles_[i];
        positions[i] = vertices_[source];
        if (!colors.empty()) {
            colors[i] = colors_[source];
        }
        if (!uv.empty()) {
            uv[i] = uv_[source];
        }
        if (!uv2.empty()) {
            uv2[i] = uv2_[source];
        }
    }
    for (std::size_t i = 0; i + 2 < corners; i += 3) {
        const Vector3 face =
            NormalizedOrZero(FaceNormal(positions[i], positions[i + 1], positions[i + 2]));
        normals[i] = normals[i + 1] = normals[i + 2] = face;
    }
    // Replaced only now, since the loops above still read the old arrays through the old indices.
    vertices_ = std::move(positions);
    normals_ = std::move(normals);
    colors_ = std::move(colors);
    uv_ = std::move(uv);
    uv2_ = std::move(uv2);
    triangles_.resize(corners);
    // The corners were written out in triangle order, so the new indices simply count up: 0, 1, 2
    // and so on.
    for (std::size_t i = 0; i < corners; ++i) {
        triangles_[i] = static_cast<std::uint32_t>(i);
    }
    // Dropping unused vertices can make the box smaller.
    bounds_ = Bounds::Enclosing(vertices_);
    Changed();
}

// Works in two passes: the first finds which attributes at least one part has, the second appends
// the parts and fills in those a part lacks. Without the fill, later parts' values would land on
// the wrong vertices. Parts with a null mesh are skipped.
Mesh Mesh::Combine(std::span<const CombineInstance> parts) {
    bool anyNormals = false;
    bool anyColors = false;
    bool anyUv = false;
    bool anyUv2 = false;
    for (const CombineInstance& part : parts) {
        if (part.mesh != nullptr) {
            anyNormals = anyNormals || part.mesh->HasNormals();
            anyColors = anyColors || part.mesh->HasColors();
            anyUv = anyUv || !part.mesh->uv().empty();
            anyUv2 = anyUv2 || !part.mesh->uv2().empty();
        }
    }
    Mesh result;
    for (const CombineInstance& part : parts) {
        if (part.mesh == nullptr) {
            continue;
        }
        const Mesh& mesh = *part.mesh;
        // Taken before this part's vertices are added: after a first part of 4 vertices, the
        // second part's index 0 becomes 4.
        const auto base = static_cast<std::uint32_t>(result.vertices_.size());
        // The inverse transpose keeps normals perpendicular under uneven scale. With x doubled, a
        // slope along (1, -1, 0) becomes (2, -1, 0) and its normal (1, 1, 0) becomes (0.5, 1, 0),
        // still at right angles; the scaled normal (2, 1, 0) would not be.
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(part.transform)));
        for (const Vector3& v : mesh.vertices_) {
            result.vertices_.push_back(Vector3(part.transform * Vector4(v, 1.0f)));
        }
        if (anyNormals) {
            // Zero normals hold the place of missing ones; the loop after this then has nothing to
            // add.
            if (mesh.normals_.empty()) {
                result.normals_.insert(result.normals_.end(), mesh.vertexCount(), Vector3(0.0f));
            }
            for (const Vector3& n : mesh.normals_) {
                result.normals_.push_back(NormalizedOrZero(normalMatrix * n));
            }
        }
        if (anyColors) {
            // White as the fill leaves a surface unchanged when vertex colours are multiplied in.
            AppendOrFill(result.colors_, mesh.colors(), mesh.vertexCount(),
                         Color{1.0f, 1.0f, 1.0f, 1.0f});
        }
        if (anyUv) {
            AppendOrFill(result.uv_, mesh.uv(), mesh.vertexCount(), Vector2(0.0f));
        }
        if (anyUv2) {
            AppendOrFill(result.uv2_, mesh.uv2(), mesh.vertexCount(), Vector2(0.0f));
        }
        // A mirroring transform, such as a scale of -1 on one axis, reverses the winding and would
        // turn the faces inside out. Swapping the last two corners, (0, 1, 2) to (0, 2, 1),
        // restores it.
        const bool mirrored = glm::determinant(glm::mat3(part.transform)) < 0.0f;
        for (std::size_t i = 0; i + 2 < mesh.triangles_.size(); i += 3) {
            result.triangles_.push_back(base + mesh.triangles_[i]);
            result.triangles_.push_back(base + mesh.triangles_[mirrored ? i + 2 : i + 1]);
            result.triangles_.push_back(base + mesh.triangles_[mirrored ? i + 1 : i + 2]);
        }
    }
    // Measured from the transformed vertices, which fits more tightly than merging the parts'
    // transformed boxes could.
    result.bounds_ = Bounds::Enclosing(result.vertices_);
    return result;
}

}  // namespace engine
