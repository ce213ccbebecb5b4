#include "engine/render/Bounds.h"

#include <algorithm>
#include <array>

namespace engine {

Bounds Bounds::Enclosing(std::span<const Vector3> points) {
    if (points.empty()) {
        return {};
    }
    Vector3 low = points.front();
    Vector3 high = points.front();
    for (const Vector3& point : points) {
        low = glm::min(low, point);
        high = glm::max(high, point);
    }
    return {(low + high) * 0.5f, (high - low) * 0.5f};
}

Bounds Bounds::Transformed(const Matrix4x4& transform) const {
    std::array<Vector3, 8> corners;
    for (int i = 0; i < 8; ++i) {
        const Vector3 sign{(i & 1) != 0 ? 1.0f : -1.0f, (i & 2) != 0 ? 1.0f : -1.0f,
                           (i & 4) != 0 ? 1.0f : -1.0f};
        corners[i] = Vector3(transform * Vector4(center + extents * sign, 1.0f));
    }
    return Enclosing(corners);
}

}  // namespace engine
