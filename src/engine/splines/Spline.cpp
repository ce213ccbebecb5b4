/*
 * Caches a world-space SplineCurve and answers every query from it. Length, Evaluate and Project
 * reach it through Curve(), which compares the current inputs with copies of those last built
 * from, so callers may edit the public fields freely. The returned reference shows the new curve
 * after a rebuild.
 */
#include "engine/splines/Spline.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Transform.h"

namespace engine {

const SplineCurve& Spline::Curve() const {
    const Matrix4x4& matrix = transform().localToWorldMatrix();
    if (builtFrom_ != points || builtClosed_ != closed || builtMatrix_ != matrix) {
        std::vector<Vector3> world;
        world.reserve(points.size());
        for (const Vector3& point : points) {
            world.push_back(Vector3(matrix * Vector4(point, 1.0f)));
        }
        curve_ = SplineCurve(world, closed);
        builtFrom_ = points;
        builtClosed_ = closed;
        builtMatrix_ = matrix;
    }
    return curve_;
}

SplineSample Spline::Evaluate(float percent) const {
    return EvaluateAtDistance(percent * Length());
}

SplineSample Spline::EvaluateAtDistance(float distance) const {
    const SplineCurve& curve = Curve();
    const float length = curve.length();
    SplineSample sample;
    if (length > 0.0f) {
        // On a closed spline of length 10, a distance of -3 becomes -3 - 10 * (-1) = 7, and 10
        // itself becomes 0.
        sample.distance = closed ? distance - length * std::floor(distance / length)
                                 : std::clamp(distance, 0.0f, length);
        sample.percent = sample.distance / length;
    }
    const SplineCurve::Point point = curve.At(sample.distance);
    sample.position = point.position;
    sample.forward = point.forward;
    const Vector3 right = glm::cross(kUp, point.forward);
    const float size = glm::length(right);
    // A vertical path makes the cross product vanish; the object's own right then stands in.
    sample.right = size > 1e-6f ? right / size : transform().right();
    return sample;
}

SplineSample Spline::Project(Vector3 worldPoint) const {
    return EvaluateAtDistance(Curve().Project(worldPoint));
}

}  // namespace engine
