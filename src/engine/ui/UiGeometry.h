// Triangles that one graphic produces each frame, in its RectTransform's local units. The UiSystem
// moves them to screen pixels, multiplies in the group alpha and appends them to the draw list.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/Math.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiRect.h"

namespace engine {

// Maps positions inside a rect linearly onto a uv rect (for sprites, fills and rounded shapes).
struct UvMapping {
    UiRect rect;
    UiRect uv{0.0f, 0.0f, 1.0f, 1.0f};

    Vector2 At(Vector2 position) const;
};

class UiGeometry {
public:
    std::vector<UiVertex>& vertices() { return vertices_; }
    const std::vector<UiVertex>& vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }
    bool empty() const { return indices_.empty(); }

    void Clear();
    std::uint32_t AddVertex(Vector2 position, Vector2 uv, std::uint32_t color);
    void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    void AddQuad(const UiRect& rect, const UiRect& uv, std::uint32_t color);
    // A fan from points[0]: right for convex outlines and for shapes every point of which is
    // seen from points[0] (radial fills). Fewer than three points add nothing.
    void AddFan(std::span<const Vector2> points, const UvMapping& uv, std::uint32_t color);

private:
    std::vector<UiVertex> vertices_;
    std::vector<std::uint32_t> indices_;
};

// Keeps the part of a convex polygon where dot(point, normal) >= offset (Sutherland-Hodgman
// against one half-plane). The result is convex too; it is empty when nothing is left.
void ClipConvexPolygon(std::vector<Vector2>& polygon, Vector2 normal, float offset);

}  // namespace engine
