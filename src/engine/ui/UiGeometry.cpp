/*
 * Collects the vertices and triangle indices of UI shapes and clips convex outlines against a
 * line. The Add methods only append, so an index from AddVertex holds until Clear and several
 * shapes can share the buffers. An outline trimmed by ClipConvexPolygon can go straight to AddFan,
 * which takes each point's texture coordinates from a UvMapping.
 */
#include "engine/ui/UiGeometry.h"

namespace engine {

Vector2 UvMapping::At(Vector2 position) const {
    const Vector2 size = rect.size();
    // A rect without width or height would divide by zero, so that axis takes the minimum uv edge.
    // Nothing is clamped: points outside the rect extrapolate.
    const Vector2 t{size.x != 0.0f ? (position.x - rect.x) / size.x : 0.0f,
                    size.y != 0.0f ? (position.y - rect.y) / size.y : 0.0f};
    return uv.min() + t * uv.size();
}

void UiGeometry::Clear() {
    vertices_.clear();
    indices_.clear();
}

std::uint32_t UiGeometry::AddVertex(Vector2 position, Vector2 uv, std::uint32_t color) {
    vertices_.push_back({position, uv, color});
    return static_cast<std::uint32_t>(vertices_.size() - 1);
}

void UiGeometry::AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    indices_.insert(indices_.end(), {a, b, c});
}

void UiGeometry::AddQuad(const UiRect& rect, const UiRect& uv, std::uint32_t color) {
    const std::uint32_t a = AddVertex(rect.min(), uv.min(), color);
    const std::uint32_t b = AddVertex({rect.x, rect.yMax()}, {uv.x, uv.yMax()}, color);
    const std::uint32_t c = AddVertex(rect.max(), uv.max(), color);
    const std::uint32_t d = AddVertex({rect.xMax(), rect.y}, {uv.xMax(), uv.y}, color);
    AddTriangle(a, b, c);
    AddTriangle(c, d, a);
}

void UiGeometry::AddFan(std::span<const Vector2> points, const UvMapping& uv, std::uint32_t color) {
    if (points.size() < 3) {
        return;
    }
    const auto first = static_cast<std::uint32_t>(vertices_.size());
    for (const Vector2& point : points) {
        AddVertex(point, uv.At(point), color);
    }
    for (std::uint32_t i = 1; i + 1 < points.size(); ++i) {
        AddTriangle(first, first + i, first + i + 1);
    }
}

void ClipConvexPolygon(std::vector<Vector2>& polygon, Vector2 normal, float offset) {
    if (polygon.empty()) {
        return;
    }
    std::vector<Vector2> kept;
    kept.reserve(polygon.size() + 2);
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Vector2 a = polygon[i];
        const Vector2 b = polygon[(i + 1) % polygon.size()];
        const float da = glm::dot(a, normal) - offset;
        const float db = glm::dot(b, normal) - offset;
        if (da >= 0.0f) {
            kept.push_back(a);
        }
        if ((da >= 0.0f) != (db >= 0.0f)) {
            // The edge crosses the line, so the crossing point joins the outline. With da = 3 and
            // db = -1 it lies 3/4 of the way from a to b; the signs differ, so the divisor is not
            // zero.
            kept.push_back(a + (b - a) * (da / (da - db)));
        }
    }
    polygon = kept.size() >= 3 ? std::move(kept) : std::vector<Vector2>{};
}

}  // namespace engine
