// Comparing decoded meshes bit for bit: NaNs included, which == would call unequal.
#pragma once

#include <cstring>
#include <vector>

#include "engine/serialization/nrbf/MeshList.h"

namespace engine::nrbf::testing {

template <typename T>
bool SameBits(const std::vector<T>& a, const std::vector<T>& b) {
    // Checking the sizes first keeps memcmp inside both buffers. Empty vectors skip it because
    // data() may then be null, which memcmp does not allow even for zero bytes.
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

inline bool SameBits(const SerializedMesh& a, const SerializedMesh& b) {
    return SameBits(a.vertices, b.vertices) && SameBits(a.triangles, b.triangles) &&
           SameBits(a.colors, b.colors) && SameBits(a.normals, b.normals);
}

inline bool SameBits(const MeshList& a, const MeshList& b) {
    if (a.capacity != b.capacity || a.version != b.version || a.meshes.size() != b.meshes.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.meshes.size(); ++i) {
        if (!SameBits(a.meshes[i], b.meshes[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace engine::nrbf::testing
