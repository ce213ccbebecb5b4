/*
 * Rebuilds a mesh one triangle at a time, in input order. Each corner is mapped to the first kept
 * position nearer than the precision, or is added as a new one, and the mapped triangle is then
 * kept unless it has collapsed or its key was seen before. The output order follows from this
 * walk, so an implementation compared element by element must produce the same order.
 */
#include "MeshCleanupOracle.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <vector>

namespace RockTools::Testing {

using engine::Color;
using engine::Vector3;

namespace {

float SqrDistance(const Vector3& a, const Vector3& b) {
    const Vector3 offset = a - b;
    return glm::dot(offset, offset);
}

}  // namespace

engine::Mesh MeshCleanupOracle(const engine::Mesh& mesh, float precision) {
    const float sqr = precision * precision;
    const auto positions = mesh.vertices();
    const auto colors = mesh.colors();
    const auto triangles = mesh.triangles();
    std::vector<Vector3> newPositions;
    std::vector<Color> newColors;
    std::vector<std::uint32_t> newTriangles;
    std::vector<std::string> keys;

    for (std::size_t t = 0; t < triangles.size(); t += 3) {
        std::uint32_t mapped[3];
        for (int corner = 0; corner < 3; ++corner) {
            const std::uint32_t source = triangles[t + corner];
            std::size_t found = 0;
            // The comparison is strict, so at precision zero even identical positions stay apart.
            // Writing it negated makes a NaN distance count as no match.
            while (found < newPositions.size() &&
                   !(SqrDistance(newPositions[found], positions[source]) < sqr)) {
                ++found;
            }
            if (found == newPositions.size()) {
                newPositions.push_back(positions[source]);
                if (!colors.empty()) {
                    newColors.push_back(colors[source]);
                }
            }
            mapped[corner] = static_cast<std::uint32_t>(found);
        }
        // This is a squared length, about 1e-5 in distance. It catches corners that share an index
        // and, at tiny precisions, corners that were kept apart but nearly touch.
        const float tolerance = 9.9999994e-11f;
        const Vector3& a = newPositions[mapped[0]];
        const Vector3& b = newPositions[mapped[1]];
        const Vector3& c = newPositions[mapped[2]];
        if (SqrDistance(a, b) < tolerance || SqrDistance(b, c) < tolerance ||
            SqrDistance(c, a) < tolerance) {
            continue;
        }
        // The key holds all three rotations but begins with the given first corner: 0,1,2 gives
        // 0-1-2/1-2-0/2-0-1 while 1,2,0 gives 1-2-0/2-0-1/0-1-2. Only a repeat with the same
        // starting corner matches.
        const std::string key =
            fmt::format("{0}-{1}-{2}/{3}-{4}-{5}/{6}-{7}-{8}", mapped[0], mapped[1], mapped[2],
                        mapped[1], mapped[2], mapped[0], mapped[2], mapped[0], mapped[1]);
        if (std::find(keys.begin(), keys.end(), key) != keys.end()) {
            continue;
        }
        newTriangles.insert(newTriangles.end(), {mapped[0], mapped[1], mapped[2]});
        keys.push_back(key);
    }
    engine::Mesh result;
    result.SetVertices(newPositions);
    result.SetColors(newColors);
    result.SetTriangles(std::span<const std::uint32_t>(newTriangles));
    return result;
}

}  // namespace RockTools::Testing
