#include "rocks/MeshSplitter.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace RockTools {

using engine::Color;
using engine::Vector3;

namespace {

// An edge almost parallel to the plane meets it nowhere useful; it then yields its first end.
constexpr float kParallelTolerance = 1e-6f;

Color Interpolate(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

struct Corner {
    Vector3 position;
    Color color;
};

// Where the edge from `from` to `to` meets the plane, with the colour interpolated there. The
// point follows the ray unclamped; the colour weight is clamped to the edge.
Corner PointOfIntersection(const Corner& from, const Corner& to, const Plane& plane) {
    const Vector3 edge = to.position - from.position;
    // Never zero: the two ends lie on different sides.
    const float length = glm::length(edge);
    const Vector3 direction = edge / length;
    const float facing = glm::dot(direction, plane.normal);
    const float along = std::abs(facing) < kParallelTolerance
                            ? 0.0f
                            : (-glm::dot(from.position, plane.normal) - plane.distance) / facing;
    const float t = std::clamp(along / length, 0.0f, 1.0f);
    return {from.position + direction * along, Interpolate(from.color, to.color, t)};
}

// The output soup: every appended triangle gets three vertices of its own.
class SoupBuilder {
public:
    explicit SoupBuilder(bool withColors) : withColors_(withColors) {}

    void AddTriangle(const Corner& a, const Corner& b, const Corner& c) {
        for (const Corner* corner : {&a, &b, &c}) {
            triangles_.push_back(static_cast<std::uint32_t>(positions_.size()));
            positions_.push_back(corner->position);
            if (withColors_) {
                colors_.push_back(corner->color);
            }
        }
    }

    engine::Mesh Build() const {
        engine::Mesh mesh;
        mesh.SetVertices(positions_);
        mesh.SetTriangles(std::span<const std::uint32_t>(triangles_));
        mesh.SetColors(colors_);
        return mesh;
    }

private:
    bool withColors_;
    std::vector<Vector3> positions_;
    std::vector<std::uint32_t> triangles_;
    std::vector<Color> colors_;
};

void SplitTriangle(const Corner& a, const Corner& b, const Corner& c, const Plane& plane,
                   SoupBuilder& out) {
    const bool sideA = plane.IsOnPositiveSide(a.position);
    const bool sideB = plane.IsOnPositiveSide(b.position);
    const bool sideC = plane.IsOnPositiveSide(c.position);
    if (sideA == sideB && sideB == sideC) {
        if (sideA) {
            out.AddTriangle(a, b, c);
        }
        return;
    }
    // Each case keeps the winding of the source triangle.
    if (sideA == sideB) {  // C is alone on its side
        const Corner p = PointOfIntersection(b, c, plane);
        const Corner q = PointOfIntersection(c, a, plane);
        if (sideA) {
            out.AddTriangle(a, b, p);
            out.AddTriangle(a, p, q);
        } else {
            out.AddTriangle(p, c, q);
        }
        return;
    }
    const Corner p = PointOfIntersection(a, b, plane);
    if (sideC == sideB) {  // A is alone on its side
        const Corner q = PointOfIntersection(a, c, plane);
        if (sideA) {
            out.AddTriangle(a, p, q);
        } else {
            out.AddTriangle(p, b, c);
            out.AddTriangle(p, c, q);
        }
        return;
    }
    // B is alone on its side
    const Corner q = PointOfIntersection(b, c, plane);
    if (sideA) {
        out.AddTriangle(a, p, c);
        out.AddTriangle(p, q, c);
    } else {
        out.AddTriangle(p, b, q);
    }
}

}  // namespace

engine::Mesh MeshSplitter::Split(const engine::Mesh& mesh, const Plane& plane) {
    const std::size_t corners = mesh.triangles().size();
    if (mesh.vertexCount() < corners) {
        throw std::invalid_argument(fmt::format(
            "a mesh to split needs one vertex per triangle corner: {} corners but {} vertices",
            corners, mesh.vertexCount()));
    }
    const std::span<const Color> colors = mesh.colors();
    return Split(mesh.vertices().first(corners), colors.empty() ? colors : colors.first(corners),
                 plane);
}

engine::Mesh MeshSplitter::Split(std::span<const Vector3> positions, std::span<const Color> colors,
                                 const Plane& plane) {
    if (!colors.empty() && colors.size() != positions.size()) {
        throw std::invalid_argument(
            fmt::format("a mesh to split needs one colour per vertex: {} vertices but {} colours",
                        positions.size(), colors.size()));
    }
    const bool withColors = !colors.empty();
    SoupBuilder out(withColors);
    const auto corner = [&](std::size_t i) {
        return Corner{positions[i], withColors ? colors[i] : Color{}};
    };
    for (std::size_t i = 0; i + 2 < positions.size(); i += 3) {
        SplitTriangle(corner(i), corner(i + 1), corner(i + 2), plane, out);
    }
    return out.Build();
}

}  // namespace RockTools
