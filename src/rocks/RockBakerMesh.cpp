// The baker's pure mesh steps: welding and cleaning, and separating triangles.
#include <fmt/format.h>

#include <bit>
#include <cmath>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>

#include "rocks/RockBaker.h"
#include "rocks/WeldGrid.h"

namespace RockTools {

using engine::Color;
using engine::Vector3;

namespace {

// A triangle repeats only with the same three indices starting from the same corner; a rotated
// copy is another triangle.
struct TriangleKey {
    std::uint32_t a, b, c;
    friend bool operator==(const TriangleKey&, const TriangleKey&) = default;
};

struct TriangleKeyHash {
    std::size_t operator()(const TriangleKey& key) const {
        const std::uint64_t ab = (static_cast<std::uint64_t>(key.a) << 32) | key.b;
        return std::hash<std::uint64_t>{}(ab * 0x9e3779b97f4a7c15ull ^ key.c);
    }
};

// A position by its exact bits: a separated mesh repeats each corner for every triangle that
// shares it, and a repeat welds where its first occurrence did, so it need not search again.
struct ExactPosition {
    std::uint32_t x, y, z;
    friend bool operator==(const ExactPosition&, const ExactPosition&) = default;
};

struct ExactPositionHash {
    std::size_t operator()(const ExactPosition& p) const {
        const std::uint64_t xy = (static_cast<std::uint64_t>(p.x) << 32) | p.y;
        return std::hash<std::uint64_t>{}(xy * 0x9e3779b97f4a7c15ull ^ p.z);
    }
};

ExactPosition BitsOf(const Vector3& point) {
    return {std::bit_cast<std::uint32_t>(point.x), std::bit_cast<std::uint32_t>(point.y),
            std::bit_cast<std::uint32_t>(point.z)};
}

bool SamePoint(const Vector3& a, const Vector3& b) {
    const Vector3 offset = a - b;
    return glm::dot(offset, offset) < RockBaker::kVectorTolerance;
}

void CheckSoup(std::span<const Vector3> positions, std::span<const Color> colors,
               std::span<const std::uint32_t> triangles) {
    if (!colors.empty() && colors.size() != positions.size()) {
        throw std::invalid_argument(
            fmt::format("{} colours given for {} positions", colors.size(), positions.size()));
    }
    if (triangles.size() % 3 != 0) {
        throw std::invalid_argument(
            fmt::format("a triangle list of {} indices is not whole triangles", triangles.size()));
    }
    for (const std::uint32_t index : triangles) {
        if (index >= positions.size()) {
            throw std::invalid_argument(
                fmt::format("triangle index {} is past the {} positions", index, positions.size()));
        }
    }
}

engine::Mesh BuildMesh(std::span<const Vector3> positions, std::span<const Color> colors,
                       std::span<const std::uint32_t> triangles) {
    engine::Mesh mesh;
    mesh.SetVertices(positions);
    mesh.SetColors(colors);
    mesh.SetTriangles(triangles);
    return mesh;
}

}  // namespace

engine::Mesh RockBaker::MeshCleanup(const engine::Mesh& mesh, float precision) {
    return MeshCleanup(mesh.vertices(), mesh.colors(), mesh.triangles(), precision);
}

engine::Mesh RockBaker::MeshCleanup(std::span<const Vector3> positions,
                                    std::span<const Color> colors,
                                    std::span<const std::uint32_t> triangles, float precision) {
    if (!std::isfinite(precision) || precision < 0.0f) {
        throw std::invalid_argument(
            fmt::format("the weld precision must be zero or more, not {}", precision));
    }
    CheckSoup(positions, colors, triangles);

    std::vector<Vector3> keptPositions;
    std::vector<Color> keptColors;
    std::vector<std::uint32_t> keptTriangles;
    std::unordered_set<TriangleKey, TriangleKeyHash> keys;
    WeldGrid grid(precision);
    // Where each exact position welded the first time. Whatever was kept after that first time
    // comes later in the kept list than its answer, so the answer stands. Points that never weld
    // (not finite, or a precision of zero) are kept anew each time, so they are left out.
    std::unordered_map<ExactPosition, std::uint32_t, ExactPositionHash> weldedBefore;
    const bool welds = precision * precision > 0.0f;

    const auto weld = [&](std::uint32_t source) {
        const Vector3 point = positions[source];
        const bool repeatable =
            welds && std::isfinite(point.x) && std::isfinite(point.y) && std::isfinite(point.z);
        if (repeatable) {
            if (const auto before = weldedBefore.find(BitsOf(point));
                before != weldedBefore.end()) {
                return before->second;
            }
        }
        std::uint32_t index = 0;
        if (const auto existing = grid.FindFirstWithin(point, keptPositions)) {
            index = *existing;
        } else {
            index = static_cast<std::uint32_t>(keptPositions.size());
            keptPositions.push_back(point);
            if (!colors.empty()) {
                keptColors.push_back(colors[source]);
            }
            grid.Add(point, index);
        }
        if (repeatable) {
            weldedBefore.emplace(BitsOf(point), index);
        }
        return index;
    };

    for (std::size_t i = 0; i < triangles.size(); i += 3) {
        const TriangleKey key{weld(triangles[i]), weld(triangles[i + 1]), weld(triangles[i + 2])};
        const Vector3& a = keptPositions[key.a];
        const Vector3& b = keptPositions[key.b];
        const Vector3& c = keptPositions[key.c];
        // Positions welded for a dropped triangle stay: later corners may already weld to them.
        if (SamePoint(a, b) || SamePoint(b, c) || SamePoint(c, a)) {
            continue;
        }
        if (keys.insert(key).second) {
            keptTriangles.insert(keptTriangles.end(), {key.a, key.b, key.c});
        }
    }
    return BuildMesh(keptPositions, keptColors, keptTriangles);
}

engine::Mesh RockBaker::SeparateTriangles(const engine::Mesh& mesh) {
    engine::Mesh separated = mesh;
    separated.RecalculateFlatNormals();
    return separated;
}

}  // namespace RockTools
