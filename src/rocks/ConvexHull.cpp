// Incremental hull: start from a tetrahedron, then let every further point replace the faces it
// sees by a fan from the horizon of those faces to itself.
#include "rocks/ConvexHull.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace RockTools {
namespace {

// One hull triangle with its plane. Replaced faces stay in the list with `alive` false, so face
// indices remain valid while a point is being added.
struct Face {
    HullTriangle corners;
    glm::dvec3 normal;  // unit, outwards
    double offset;      // dot(normal, a point of the face)
    bool alive = true;
};

// Holds the state of one hull computation. It only views the caller's points, which must outlive
// it, and `faces_` is never cleared, so a builder serves a single Build call.
class HullBuilder {
public:
    HullBuilder(std::span<const glm::dvec3> points, double tolerance)
        : points_(points), tolerance_(tolerance) {}

    std::vector<HullTriangle> Build();

private:
    void StartTetrahedron();
    void AddPoint(std::uint32_t point);
    void AddFace(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    // Strictly beyond the tolerance: a point on the face, or a duplicate of one of its corners,
    // doesn't see it and adds no sliver faces.
    bool Sees(const Face& face, std::uint32_t point) const {
        return glm::dot(face.normal, points_[point]) - face.offset > tolerance_;
    }
    bool IsVisibleEdge(std::uint32_t from, std::uint32_t to,
                       const std::vector<bool>& visible) const;
    std::uint32_t Farthest(auto&& distanceOf) const;

    std::span<const glm::dvec3> points_;
    double tolerance_;
    std::vector<Face> faces_;
    std::array<std::uint32_t, 4> start_{};
};

// Index of the point with the largest distance. The strict comparison lets the lowest index win a
// tie, and starting below zero makes even all-zero distances return a valid index.
std::uint32_t HullBuilder::Farthest(auto&& distanceOf) const {
    std::uint32_t best = 0;
    double bestDistance = -1.0;
    for (std::uint32_t i = 0; i < points_.size(); ++i) {
        const double distance = distanceOf(points_[i]);
        if (distance > bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

// Picks the point farthest from point 0, then the one farthest from that line, then the one
// farthest from that plane. Spreading the corners this way keeps the first normals well defined.
// If all points coincide, `axis` is zero and the line check throws.
void HullBuilder::StartTetrahedron() {
    const glm::dvec3 p0 = points_[0];
    const std::uint32_t i1 = Farthest([&](glm::dvec3 p) { return glm::length(p - p0); });
    const glm::dvec3 axis = points_[i1] - p0;
    const std::uint32_t i2 =
        Farthest([&](glm::dvec3 p) { return glm::length(glm::cross(axis, p - p0)); });
    const glm::dvec3 across = glm::cross(axis, points_[i2] - p0);
    if (glm::length(across) <= tolerance_) {
        throw std::invalid_argument("the rock's points lie on one line");
    }
    const glm::dvec3 up = glm::normalize(across);
    const std::uint32_t i3 = Farthest([&](glm::dvec3 p) { return std::abs(glm::dot(up, p - p0)); });
    if (std::abs(glm::dot(up, points_[i3] - p0)) <= tolerance_) {
        throw std::invalid_argument("the rock's points lie on one plane");
    }
    start_ = {0, i1, i2, i3};
    // Wind every face away from the tetrahedron's fourth corner.
    const std::array<HullTriangle, 4> faces = {
        HullTriangle{0, i1, i2}, {0, i1, i3}, {0, i2, i3}, {i1, i2, i3}};
    const std::array<std::uint32_t, 4> opposite = {i3, i2, i1, 0};
    for (std::size_t f = 0; f < faces.size(); ++f) {
        const auto [a, b, c] = faces[f];
        const glm::dvec3 normal = glm::cross(points_[b] - points_[a], points_[c] - points_[a]);
        // A positive dot means the normal points at the corner left out, so two corners are
        // swapped. With corners (0,0,0), (1,0,0), (0,1,0) and (0,0,1), the first face has normal
        // (0,0,1) towards the fourth corner and is stored reversed, facing down.
        if (glm::dot(normal, points_[opposite[f]] - points_[a]) > 0.0) {
            AddFace(a, c, b);
        } else {
            AddFace(a, b, c);
        }
    }
}

void HullBuilder::AddFace(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const glm::dvec3 normal =
        glm::normalize(glm::cross(points_[b] - points_[a], points_[c] - points_[a]));
    faces_.push_back({{a, b, c}, normal, glm::dot(normal, points_[a])});
}

// Whether the live face holding the directed edge from `from` to `to` is one the new point sees.
bool HullBuilder::IsVisibleEdge(std::uint32_t from, std::uint32_t to,
                                const std::vector<bool>& visible) const {
    for (std::size_t f = 0; f < faces_.size(); ++f) {
        if (!faces_[f].alive) {
            continue;
        }
        const HullTriangle& t = faces_[f].corners;
        for (int k = 0; k < 3; ++k) {
            if (t[k] == from && t[(k + 1) % 3] == to) {
                return visible[f];
            }
        }
    }
    return false;
}

// Grows the hull to take in one point; a point that sees no live face is inside or within
// tolerance and changes nothing.
void HullBuilder::AddPoint(std::uint32_t point) {
    std::vector<bool> visible(faces_.size(), false);
    bool seen = false;
    for (std::size_t f = 0; f < faces_.size(); ++f) {
        visible[f] = faces_[f].alive && Sees(faces_[f], point);
        seen = seen || visible[f];
    }
    if (!seen) {
        return;
    }
    // The horizon: edges of seen faces whose neighbour across the edge is not seen. Their
    // direction is kept, so the new faces keep the outward winding.
    std::vector<std::array<std::uint32_t, 2>> horizon;
    for (std::size_t f = 0; f < visible.size(); ++f) {
        if (!visible[f]) {
            continue;
        }
        const HullTriangle& t = faces_[f].corners;
        for (int k = 0; k < 3; ++k) {
            const std::uint32_t from = t[k];
            const std::uint32_t to = t[(k + 1) % 3];
            // Neighbours run along their shared edge in opposite directions, hence the swapped
            // arguments. If faces (0,1,2) and (0,2,3) are both seen, the edge between 0 and 2 is
            // dropped and 0-1, 1-2, 2-3 and 3-0 remain, giving four new faces for two removed.
            if (!IsVisibleEdge(to, from, visible)) {
                horizon.push_back({from, to});
            }
        }
    }
    // Faces may be retired only after the whole horizon is known: IsVisibleEdge skips dead faces,
    // so an earlier removal would make inner edges look like horizon edges.
    for (std::size_t f = 0; f < visible.size(); ++f) {
        if (visible[f]) {
            faces_[f].alive = false;
        }
    }
    for (const auto& [from, to] : horizon) {
        AddFace(from, to, point);
    }
}

// Adds the points in index order, leaving out the four already used as the start, then collects
// the surviving faces. Corners keep their indices into the caller's array.
std::vector<HullTriangle> HullBuilder::Build() {
    if (points_.size() < 4) {
        throw std::invalid_argument("a rock needs at least four points");
    }
    StartTetrahedron();
    for (std::uint32_t i = 0; i < points_.size(); ++i) {
        if (std::find(start_.begin(), start_.end(), i) == start_.end()) {
            AddPoint(i);
        }
    }
    std::vector<HullTriangle> triangles;
    for (const Face& face : faces_) {
        if (face.alive) {
            triangles.push_back(face.corners);
        }
    }
    return triangles;
}

}  // namespace

std::vector<HullTriangle> ConvexHullTriangles(std::span<const glm::dvec3> points,
                                              double tolerance) {
    return HullBuilder(points, tolerance).Build();
}

}  // namespace RockTools
