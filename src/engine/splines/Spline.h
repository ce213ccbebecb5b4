// A spline component: a smooth path through designer-placed points (local to its object) that
// gameplay walks by fraction of its length or projects positions onto. The curve is rebuilt in
// world space when the points, the closed flag or the object's placement change.
#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Reflection.h"
#include "engine/splines/SplineCurve.h"

namespace engine {

// A point of a spline with its frame: forward along the path, right = up x forward (world up).
struct SplineSample {
    float percent = 0.0f;  // fraction of the length from the start, 0 to 1
    float distance = 0.0f;
    Vector3 position{0.0f};
    Vector3 forward{0.0f, 0.0f, 1.0f};
    Vector3 right{1.0f, 0.0f, 0.0f};
};

class Spline : public Component {
    DELVE_TYPE(Spline)
public:
    std::vector<Vector3> points;  // local to the object
    bool closed = false;

    static void Reflect(TypeBuilder<Spline>& type) {
        type.Field("points", &Spline::points).Field("closed", &Spline::closed, false);
    }

    float Length() const { return Curve().length(); }
    // `percent` is clamped to [0, 1] (wrapped on a closed spline).
    SplineSample Evaluate(float percent) const;
    SplineSample EvaluateAtDistance(float distance) const;
    // The point of the spline nearest to a world position.
    SplineSample Project(Vector3 worldPoint) const;

private:
    const SplineCurve& Curve() const;

    mutable SplineCurve curve_;
    mutable std::vector<Vector3> builtFrom_;
    mutable bool builtClosed_ = false;
    mutable Matrix4x4 builtMatrix_{0.0f};
};

}  // namespace engine
