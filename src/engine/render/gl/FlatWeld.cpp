/*
 * Finds out whether a mesh is flat-shaded, welds its equal corners and tests triangle lists for
 * being closed. WeldFlatMesh lets IsFlat turn down smooth meshes, then maps each vertex to the
 * first one with the same position and colour and rewrites the triangles with the new indices.
 * IsClosed compares indices, not positions, so a mesh whose faces have vertices of their own
 * counts as open until it is welded.
 */
#include "engine/render/gl/FlatWeld.h"

#include <cstring>
#include <unordered_map>

namespace engine::gl {

namespace {

// Normals within about 2.5 degrees of the face normal count as the face's own.
constexpr float kFlatCosine = 0.999f;

// A corner's position and colour, compared bit for bit.
struct CornerKey {
    // Position x, y, z, then colour r, g, b, a. Floats in an array have no padding, so memcmp sees
    // nothing but the values.
    float values[7];
    bool operator==(const CornerKey& other) const {
        return std::memcmp(values, other.values, sizeof(values)) == 0;
    }
};

// Works on the same bits that the comparison uses, so equal keys get equal hashes, as
// unordered_map requires.
struct CornerHash {
    std::size_t operator()(const CornerKey& key) const {
        std::size_t hash = 1469598103934665603ull;
        for (const float value : key.values) {
            std::uint32_t bits = 0;
            std::memcpy(&bits, &value, sizeof(bits));
            hash = (hash ^ bits) * 1099511628211ull;
        }
        return hash;
    }
};

// Only the face normal is scaled to length one here, so the mesh's normals must be unit vectors
// already. Triangles wound against their normals give a cosine near -1 and count as not flat.
bool IsFlat(const Mesh& mesh) {
    const auto normals = mesh.normals();
    if (normals.empty()) {
        return true;
    }
    const auto positions = mesh.vertices();
    const auto triangles = mesh.triangles();
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const Vector3 a = positions[triangles[i]];
        const Vector3 face =
            glm::cross(positions[triangles[i + 1]] - a, positions[triangles[i + 2]] - a);
        const float length = glm::length(face);
        if (length < 1e-20f) {
            continue;  // never drawn, so any normal will do
        }
        for (std::size_t k = i; k < i + 3; ++k) {
            if (glm::dot(face / length, normals[triangles[k]]) < kFlatCosine) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

// There is no tolerance: corners that differ in the last bit stay apart. A one-coloured box with
// 24 vertices, four to a face, welds to 8, while its 36 indices keep their number and winding.
std::optional<WeldedMesh> WeldFlatMesh(const Mesh& mesh) {
    if (!IsFlat(mesh)) {
        return std::nullopt;
    }
    const auto positions = mesh.vertices();
    const auto colors = mesh.colors();
    WeldedMesh welded;
    std::vector<std::uint32_t> remap(positions.size());
    std::unordered_map<CornerKey, std::uint32_t, CornerHash> merged;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const Vector3 p = positions[i];
        const Color c = colors.empty() ? Color{} : colors[i];
        // Adding zero turns -0 into 0, which would otherwise keep apart corners at the poles.
        const auto [it, added] =
            merged.try_emplace(CornerKey{{p.x + 0.0f, p.y + 0.0f, p.z + 0.0f, c.r, c.g, c.b, c.a}},
                               static_cast<std::uint32_t>(welded.positions.size()));
        // The map stored the size of the list before this push as the corner's index, so each
        // added key must push exactly one position.
        if (added) {
            welded.positions.push_back(p);
            if (!colors.empty()) {
                welded.colors.push_back(c);
            }
        }
        remap[i] = it->second;
    }
    const auto triangles = mesh.triangles();
    welded.triangles.reserve(triangles.size());
    for (const std::uint32_t index : triangles) {
        welded.triangles.push_back(remap[index]);
    }
    return welded;
}

// The single triangle 0, 1, 2 is open, since 0 to 1 has no 1 to 0. A triangle that welding
// squeezed to a, a, b balances itself and opens nothing.
bool IsClosed(std::span<const std::uint32_t> triangles) {
    if (triangles.empty()) {
        return false;
    }
    // Each directed edge counted once per use; a closed surface uses each one exactly as often
    // as its reverse.
    std::unordered_map<std::uint64_t, int> edges;
    auto key = [](std::uint32_t from, std::uint32_t to) {
        return (static_cast<std::uint64_t>(from) << 32) | to;
    };
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        for (int k = 0; k < 3; ++k) {
            const std::uint32_t from = triangles[i + k];
            const std::uint32_t to = triangles[i + (k + 1) % 3];
            ++edges[key(from, to)];
        }
    }
    for (const auto& [edge, count] : edges) {
        // Swapping the halves gives the reverse edge: for 2 to 5 the low half is 5 and the high
        // half 2, so the lookup is for 5 to 2.
        const auto found = edges.find(
            key(static_cast<std::uint32_t>(edge), static_cast<std::uint32_t>(edge >> 32)));
        if (found == edges.end() || found->second != count) {
            return false;
        }
    }
    return true;
}

}  // namespace engine::gl
