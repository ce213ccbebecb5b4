// A smooth curve through a list of points (centripetal Catmull-Rom, so it never loops or overshoots
// at uneven spacing), measured by arc length: positions and directions are looked up by the
// distance travelled along it, and any point can be projected onto it. Plain value type; the
// points are copied in.
#pragma once

#include <span>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

class SplineCurve {
public:
    // Position and unit direction of travel at a distance along the curve.
    struct Point {
        Vector3 position{0.0f};
        Vector3 forward{0.0f, 0.0f, 1.0f};
    };

    // Consecutive duplicates are dropped. No points gives an empty curve at the origin; one point
    // a curve of length 0 at that point. `closed` joins the last point back to the first.
    SplineCurve(std::span<const Vector3> points, bool closed, int samplesPerSegment = 32);
    SplineCurve() = default;

    float length() const { return distances_.empty() ? 0.0f : distances_.back(); }
    bool closed() const { return closed_; }

    // `distance` is clamped to [0, length] (wrapped on a closed curve).
    Point At(float distance) const;
    // The distance along the curve of the curve point nearest to `point`.
    float Project(Vector3 point) const;

private:
    // The curve at parameter u: segment floor(u), fraction u - floor(u).
    Vector3 Evaluate(double u) const;
    Vector3 Tangent(double u) const;
    double ParameterAt(float distance) const;
    // The nearest point to `point` on the polyline from sample `first` to sample `last`, if it is
    // nearer than `bestSquared` (which is then lowered); returns the distance along the curve.
    void ProjectOnto(Vector3 point, std::size_t first, std::size_t last, float& bestSquared,
                     float& bestDistance) const;

    std::vector<Vector3> points_;
    bool closed_ = false;
    // Dense samples along the curve: their parameters, positions and running arc lengths.
    std::vector<double> parameters_;
    std::vector<Vector3> samples_;
    std::vector<float> distances_;
    // Runs of consecutive samples with a sphere around each, so a projection skips every run
    // that cannot hold a nearer point than one already found.
    struct Run {
        Vector3 centre{0.0f};
        float radius = 0.0f;
        std::size_t first = 0;
        std::size_t last = 0;
    };
    std::vector<Run> runs_;
};

}  // namespace engine
