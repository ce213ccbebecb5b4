// An axis-aligned box given by its centre and half-size, as meshes report their extent. A plain
// value; the empty box is a point at the origin.
#pragma once

#include <span>

#include "engine/math/Math.h"

namespace engine {

struct Bounds {
    Vector3 center{0.0f};
    Vector3 extents{0.0f};  // half the size on each axis

    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    Vector3 size() const { return extents * 2.0f; }

    // The smallest box holding every point; an empty span gives the empty box.
    static Bounds Enclosing(std::span<const Vector3> points);
    // The box around this one after `transform` (its eight corners moved, then enclosed).
    Bounds Transformed(const Matrix4x4& transform) const;

    friend bool operator==(const Bounds&, const Bounds&) = default;
};

}  // namespace engine
