// Random mesh lists for the mesh list tests, and expecting decoded meshes to be the same bit for
// bit.
#pragma once

#include <gtest/gtest.h>

#include <bit>
#include <random>
#include <vector>

#include "SameBits.h"
#include "engine/serialization/nrbf/MeshList.h"

namespace engine::nrbf::testing {

// Random bit patterns, so NaNs, infinities, denormals and negative zero all occur.
inline float RandomFloat(std::mt19937& random) {
    return std::bit_cast<float>(static_cast<std::uint32_t>(random()));
}

inline SerializedMesh RandomMesh(std::mt19937& random) {
    SerializedMesh mesh;
    const std::size_t corners = random() % 40;
    for (std::size_t i = 0; i < corners; ++i) {
        mesh.vertices.push_back({RandomFloat(random), RandomFloat(random), RandomFloat(random)});
        mesh.triangles.push_back(static_cast<std::int32_t>(random()));
        mesh.colors.push_back(
            {RandomFloat(random), RandomFloat(random), RandomFloat(random), RandomFloat(random)});
        mesh.normals.push_back({RandomFloat(random), RandomFloat(random), RandomFloat(random)});
    }
    // Some meshes lack whole arrays, so the first value record of a kind moves around.
    if (random() % 4 == 0) {
        mesh.vertices.clear();
    }
    if (random() % 4 == 0) {
        mesh.colors.clear();
    }
    return mesh;
}

inline void ExpectSameMeshes(const std::vector<SerializedMesh>& got,
                             const std::vector<SerializedMesh>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_TRUE(SameBits(got[i].vertices, want[i].vertices)) << "mesh " << i;
        EXPECT_TRUE(SameBits(got[i].triangles, want[i].triangles)) << "mesh " << i;
        EXPECT_TRUE(SameBits(got[i].colors, want[i].colors)) << "mesh " << i;
        EXPECT_TRUE(SameBits(got[i].normals, want[i].normals)) << "mesh " << i;
    }
}

}  // namespace engine::nrbf::testing
