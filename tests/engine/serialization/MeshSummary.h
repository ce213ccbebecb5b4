// Prints a decoded mesh list in the summary form kept next to the fixtures (counts, the first
// element of each array with its bits, and float and index sums), so a fixture's decoding can be
// compared with its published summary as a whole.
#pragma once

#include <fmt/format.h>

#include <bit>
#include <string>

#include "engine/serialization/nrbf/MeshList.h"

namespace engine::nrbf::testing {

// Nine significant digits are enough to tell any two floats apart, and the bits also separate NaNs
// of different payloads. Values 1 and -2 give " 1 -2 [3f800000 c0000000]"; the leading space sets
// them off from the label put in front.
inline std::string FloatText(std::initializer_list<float> values) {
    std::string text;
    std::string bits;
    for (const float value : values) {
        text += fmt::format(" {:.9g}", value);
        bits +=
            fmt::format("{}{:08x}", bits.empty() ? "" : " ", std::bit_cast<std::uint32_t>(value));
    }
    return text + " [" + bits + "]";
}

inline std::string SumText(double floats, std::int64_t triangles) {
    // Seventeen digits do for a double what nine do for a float.
    return fmt::format("floatsum {:.17g} (0x{:016x}) trisum {}", floats,
                       std::bit_cast<std::uint64_t>(floats), triangles);
}

inline std::string Summarize(const MeshList& list) {
    std::string text = fmt::format("meshes {} capacity {}\n", list.meshes.size(), list.capacity);
    double totalFloats = 0.0;
    std::int64_t totalTriangles = 0;
    for (std::size_t i = 0; i < list.meshes.size(); ++i) {
        const SerializedMesh& mesh = list.meshes[i];
        text += fmt::format("mesh {} vertices {} triangles {} colors {} normals {}\n", i,
                            mesh.vertices.size(), mesh.triangles.size(), mesh.colors.size(),
                            mesh.normals.size());
        // An empty array has no first element to read, so its line is left out altogether.
        if (!mesh.vertices.empty()) {
            const Float3& v = mesh.vertices[0];
            text += "  v0" + FloatText({v.x, v.y, v.z}) + "\n";
        }
        if (!mesh.colors.empty()) {
            const Color4& c = mesh.colors[0];
            text += "  c0" + FloatText({c.r, c.g, c.b, c.a}) + "\n";
        }
        if (!mesh.normals.empty()) {
            const Float3& n = mesh.normals[0];
            text += "  n0" + FloatText({n.x, n.y, n.z}) + "\n";
        }
        // Sums in double, in a fixed order: vertices, colors, normals, member by member. Rounding
        // depends on the order, and the bits are printed, so reordering these loops could change
        // the text.
        double floats = 0.0;
        for (const Float3& v : mesh.vertices) {
            floats += v.x;
            floats += v.y;
            floats += v.z;
        }
        for (const Color4& c : mesh.colors) {
            floats += c.r;
            floats += c.g;
            floats += c.b;
            floats += c.a;
        }
        for (const Float3& n : mesh.normals) {
            floats += n.x;
            floats += n.y;
            floats += n.z;
        }
        // 64 bits wide, since two indices of 2147483647 would already overflow a 32-bit sum.
        std::int64_t triangles = 0;
        for (const std::int32_t index : mesh.triangles) {
            triangles += index;
        }
        text += "  " + SumText(floats, triangles) + "\n";
        // Adds the finished sum of each mesh. Adding the floats one by one to the total could
        // round differently and change its last bits.
        totalFloats += floats;
        totalTriangles += triangles;
    }
    return text + "total " + SumText(totalFloats, totalTriangles) + "\n";
}

}  // namespace engine::nrbf::testing
