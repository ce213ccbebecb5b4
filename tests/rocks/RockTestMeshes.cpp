/*
 * Builds triangle meshes from computed positions and measures the area of a mesh. The box and the
 * rock list a separate position for each triangle corner and hand the list to MakeSoup, which
 * numbers it; the noisy soup keeps its own index list, because it repeats triangles by index. Its
 * random numbers come from one generator started from the caller's seed, so the order of the draws
 * is part of the result.
 */
#include "RockTestMeshes.h"

#include <array>
#include <cmath>
#include <random>

namespace RockTools::Testing {

using engine::Color;
using engine::Vector3;

// Index i simply names corner i, so no two triangles share a vertex even where positions are
// equal. The corner count should be a multiple of three.
engine::Mesh MakeSoup(const std::vector<Vector3>& corners, const std::vector<Color>& colors) {
    std::vector<std::uint32_t> triangles(corners.size());
    for (std::size_t i = 0; i < triangles.size(); ++i) {
        triangles[i] = static_cast<std::uint32_t>(i);
    }
    engine::Mesh mesh;
    mesh.SetVertices(corners);
    mesh.SetColors(colors);
    mesh.SetTriangles(std::span<const std::uint32_t>(triangles));
    return mesh;
}

std::vector<Vector3> BoxCorners(Vector3 centre, Vector3 size) {
    std::vector<Vector3> corners;
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of i choose the x, y and z side: corner 5 (binary 101) lies at +x, -y,
        // +z. The face table in MakeBoxSoup relies on this numbering.
        const Vector3 sign((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f);
        corners.push_back(centre + sign * size);
    }
    return corners;
}

engine::Mesh MakeBoxSoup(Vector3 centre, Vector3 size, Color color) {
    const std::vector<Vector3> c = BoxCorners(centre, size);
    // Two triangles per face, every face wound the same way seen from outside.
    static constexpr std::array<std::array<int, 4>, 6> kFaces{{
        {1, 3, 7, 5},  // +x
        {0, 4, 6, 2},  // -x
        {2, 6, 7, 3},  // +y
        {0, 1, 5, 4},  // -y
        {4, 5, 7, 6},  // +z
        {0, 2, 3, 1},  // -z
    }};
    std::vector<Vector3> corners;
    for (const auto& face : kFaces) {
        // Splits the quad along its first and third corners, walking the listed order backwards:
        // {1, 3, 7, 5} gives triangles 1, 5, 7 and 1, 7, 3.
        for (const int index : {face[0], face[3], face[2], face[0], face[2], face[1]}) {
            corners.push_back(c[index]);
        }
    }
    return MakeSoup(corners, std::vector<Color>(corners.size(), color));
}

float TotalArea(const engine::Mesh& mesh) {
    const auto positions = mesh.vertices();
    const auto triangles = mesh.triangles();
    float area = 0.0f;
    // Adding 2 to i, rather than subtracting 2 from the unsigned size, keeps an empty list from
    // wrapping round; an incomplete last triangle is left out.
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const Vector3 a = positions[triangles[i]];
        area += 0.5f * glm::length(glm::cross(positions[triangles[i + 1]] - a,
                                              positions[triangles[i + 2]] - a));
    }
    return area;
}

engine::Mesh MakeNoisySoup(std::uint32_t seed, std::size_t triangleCount, float jitter) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    // Fewer bases than corners makes corners gather: 100 triangles draw from 53 bases. The extra 3
    // keeps the pool filled, and the range of pickBase valid, when no triangles are asked for.
    const std::size_t baseCount = triangleCount / 2 + 3;
    std::vector<Vector3> bases(baseCount);
    for (Vector3& base : bases) {
        base = Vector3(unit(random), unit(random), unit(random)) * 4.0f;
    }
    std::uniform_int_distribution<std::size_t> pickBase(0, baseCount - 1);
    std::uniform_int_distribution<int> pickKind(0, 9);

    std::vector<Vector3> positions;
    std::vector<Color> colors;
    std::vector<std::uint32_t> triangles;
    const auto addCorner = [&] {
        // Jitter up to about 1.5 times the precision: some corners weld, some just miss.
        const Vector3 offset(unit(random), unit(random), unit(random));
        // Each axis moves by at most 0.9 times the jitter, so the whole offset is at most about
        // 1.56 times it.
        positions.push_back(bases[pickBase(random)] + offset * jitter * 0.9f);
        colors.push_back({(unit(random) + 1) / 2, (unit(random) + 1) / 2, 0.5f, 1.0f});
        return static_cast<std::uint32_t>(positions.size() - 1);
    };
    // Each pass adds one triangle, so the count is met exactly. Kinds 0 and 1 need an earlier
    // triangle and otherwise fall through to a new one; kinds 3 to 9 are ordinary.
    while (triangles.size() / 3 < triangleCount) {
        const int kind = pickKind(random);
        const std::size_t previous = triangles.size();
        if (kind == 0 && previous >= 3) {  // the last triangle again, same corners
            triangles.insert(triangles.end(), triangles.end() - 3, triangles.end());
        } else if (kind == 1 && previous >= 3) {  // the last triangle rotated
            const std::array<std::uint32_t, 3> last{
                triangles[previous - 3], triangles[previous - 2], triangles[previous - 1]};
            // Rotation keeps the winding: 4, 5, 6 becomes 5, 6, 4.
            triangles.insert(triangles.end(), {last[1], last[2], last[0]});
        } else if (kind == 2) {  // degenerate: two corners on one position
            const std::uint32_t a = addCorner();
            triangles.insert(triangles.end(), {a, a, addCorner()});
        } else {
            // A braced list is evaluated left to right, so the three new indices rise in order.
            triangles.insert(triangles.end(), {addCorner(), addCorner(), addCorner()});
        }
    }
    engine::Mesh mesh;
    mesh.SetVertices(positions);
    mesh.SetColors(colors);
    mesh.SetTriangles(std::span<const std::uint32_t>(triangles));
    return mesh;
}

engine::Mesh MakeRockSoup(std::size_t triangleCount, float radius) {
    // The grid has rings x rings quads of two triangles: 200 gives 10 rings and 200 triangles, 150
    // gives 8 rings and 128. The minimum of 2 makes 8 triangles the smallest rock.
    const int rings = std::max(2, static_cast<int>(std::sqrt(triangleCount / 2.0)));
    const int segments = rings;
    const auto point = [&](int ring, int segment) {
        const float theta = 3.14159265f * static_cast<float>(ring) / static_cast<float>(rings);
        // The remainder sends the last column back to angle 0, so both sides of the seam get
        // identical positions.
        const float phi =
            6.2831853f * static_cast<float>(segment % segments) / static_cast<float>(segments);
        const float bumpy = radius + radius * 0.15f * std::sin(3.0f * phi) * std::sin(5.0f * theta);
        return Vector3(std::sin(theta) * std::cos(phi), std::cos(theta),
                       std::sin(theta) * std::sin(phi)) *
               bumpy;
    };
    std::vector<Vector3> corners;
    for (int ring = 0; ring < rings; ++ring) {
        for (int segment = 0; segment < segments; ++segment) {
            const Vector3 a = point(ring, segment);
            const Vector3 b = point(ring, segment + 1);
            const Vector3 c = point(ring + 1, segment);
            const Vector3 d = point(ring + 1, segment + 1);
            // In the first ring a and b are both the pole, so the triangle a, b, d has no area
            // there.
            corners.insert(corners.end(), {a, b, d, a, d, c});
        }
    }
    std::vector<Color> colors(corners.size(), Color{0.45f, 0.4f, 0.35f, 1.0f});
    return MakeSoup(corners, colors);
}

}  // namespace RockTools::Testing
