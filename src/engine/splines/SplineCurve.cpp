/*
 * Turns control points into a curve that can be read by distance. The constructor tidies the
 * points, samples the curve evenly in parameter u, adds up the chord lengths and groups the
 * samples into bounding spheres. At maps a distance to u through that table and then evaluates the
 * true curve, while Project searches the chords between samples, so its precision depends on
 * samplesPerSegment. The three sample vectors share their indices and must stay the same size.
 */
#include "engine/splines/SplineCurve.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

// Knot spacing of the centripetal form: the square root of the distance between two points.
double KnotStep(Vector3 a, Vector3 b) {
    // Points 4 apart get a step of 2. The floor keeps knots distinct, so Lerp never divides by
    // zero for points that nearly coincide.
    return std::max(std::sqrt(static_cast<double>(glm::length(b - a))), 1e-6);
}

Vector3 Lerp(Vector3 a, Vector3 b, double ta, double tb, double t) {
    // The weight is not clamped: CatmullRom evaluates at t between t1 and t2, outside the knot
    // ranges of a1 and a3, and relies on extrapolation there.
    const double w = (t - ta) / (tb - ta);
    return a + (b - a) * static_cast<float>(w);
}

// Barry and Goldman's pyramid for the span p1..p2 with neighbours p0 and p3, at f in [0, 1].
Vector3 CatmullRom(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, double f) {
    const double t0 = 0.0;
    const double t1 = t0 + KnotStep(p0, p1);
    const double t2 = t1 + KnotStep(p1, p2);
    const double t3 = t2 + KnotStep(p2, p3);
    const double t = t1 + (t2 - t1) * f;
    const Vector3 a1 = Lerp(p0, p1, t0, t1, t);
    const Vector3 a2 = Lerp(p1, p2, t1, t2, t);
    const Vector3 a3 = Lerp(p2, p3, t2, t3, t);
    const Vector3 b1 = Lerp(a1, a2, t0, t2, t);
    const Vector3 b2 = Lerp(a2, a3, t1, t3, t);
    return Lerp(b1, b2, t1, t2, t);
}

}  // namespace

SplineCurve::SplineCurve(std::span<const Vector3> points, bool closed, int samplesPerSegment)
    : closed_(closed) {
    for (const Vector3& point : points) {
        if (points_.empty() || points_.back() != point) {
            points_.push_back(point);
        }
    }
    // A closed curve already returns to its first point, so a repeated one at the end would add a
    // segment of no length.
    if (closed_ && points_.size() > 1 && points_.front() == points_.back()) {
        points_.pop_back();
    }
    if (points_.size() < 2) {
        closed_ = false;
    }
    // Four points give three segments when open and four when closed, the last leading back to the
    // start.
    const int segments =
        points_.size() < 2 ? 0 : static_cast<int>(points_.size()) - (closed_ ? 0 : 1);
    const int steps = std::max(1, samplesPerSegment);
    // The bound is inclusive so that the end of the curve is sampled: 3 segments of 32 steps give
    // 97 samples. With no segments a single sample remains and the length is 0.
    for (int i = 0; i <= segments * steps; ++i) {
        const double u = static_cast<double>(i) / steps;
        const Vector3 sample = Evaluate(u);
        distances_.push_back(
            samples_.empty() ? 0.0f : distances_.back() + glm::length(sample - samples_.back()));
        parameters_.push_back(u);
        samples_.push_back(sample);
    }
    constexpr std::size_t kRunLength = 16;
    // Neighbouring runs share a sample, so no chord falls between them: 97 samples give runs 0 to
    // 16, 16 to 32 and so on up to 80 to 96. A lone sample gives no run.
    for (std::size_t first = 0; first + 1 < samples_.size(); first += kRunLength) {
        Run run{.first = first, .last = std::min(first + kRunLength, samples_.size() - 1)};
        for (std::size_t i = run.first; i <= run.last; ++i) {
            run.centre += samples_[i];
        }
        run.centre /= static_cast<float>(run.last - run.first + 1);
        for (std::size_t i = run.first; i <= run.last; ++i) {
            run.radius = std::max(run.radius, glm::length(samples_[i] - run.centre));
        }
        runs_.push_back(run);
    }
}

Vector3 SplineCurve::Evaluate(double u) const {
    if (points_.empty()) {
        return Vector3(0.0f);
    }
    const int count = static_cast<int>(points_.size());
    if (count == 1) {
        return points_.front();
    }
    const int segments = count - (closed_ ? 0 : 1);
    u = std::clamp(u, 0.0, static_cast<double>(segments));
    // At the very end u equals the segment count; it is treated as the last segment with f = 1
    // rather than as a segment past the end.
    const int segment = std::min(static_cast<int>(u), segments - 1);
    const double f = u - segment;
    auto point = [&](int index) {
        if (closed_) {
            // Adding count before the second modulo handles negative indices: with 4 points, -1
            // gives 3 and 5 gives 1.
            return points_[static_cast<std::size_t>(((index % count) + count) % count)];
        }
        // Open ends continue straight on, by reflecting their neighbour.
        if (index < 0) {
            return 2.0f * points_[0] - points_[1];
        }
        if (index >= count) {
            return 2.0f * points_[count - 1] - points_[count - 2];
        }
        return points_[static_cast<std::size_t>(index)];
    };
    return CatmullRom(point(segment - 1), point(segment), point(segment + 1), point(segment + 2),
                      f);
}

// Takes the direction from two curve points just either side of u. At an open end one of them is
// clamped to u itself, making the difference one-sided; on a closed curve they wrap across the
// seam. Points that coincide give +z instead of a division by zero.
Vector3 SplineCurve::Tangent(double u) const {
    constexpr double kStep = 1e-3;
    const double last = parameters_.empty() ? 0.0 : parameters_.back();
    auto inRange = [&](double v) {
        if (!closed_ || last <= 0.0) {
            return std::clamp(v, 0.0, last);
        }
        const double wrapped = std::fmod(v, last);
        return wrapped < 0.0 ? wrapped + last : wrapped;
    };
    const Vector3 delta = Evaluate(inRange(u + kStep)) - Evaluate(inRange(u - kStep));
    const float size = glm::length(delta);
    return size > 1e-9f ? delta / size : Vector3(0.0f, 0.0f, 1.0f);
}

double SplineCurve::ParameterAt(float distance) const {
    if (samples_.size() < 2) {
        return 0.0;
    }
    const auto upper = std::upper_bound(distances_.begin(), distances_.end(), distance);
    // Picks the chord that holds the distance: with arc lengths 0, 2, 5 and a distance of 3, i is
    // 2 and f is 1/3. The clamp covers the full length, where upper_bound returns the end.
    const std::size_t i = std::clamp<std::size_t>(
        static_cast<std::size_t>(upper - distances_.begin()), 1, distances_.size() - 1);
    const float span = distances_[i] - distances_[i - 1];
    const double f = span > 0.0f ? (distance - distances_[i - 1]) / span : 0.0;
    return parameters_[i - 1] + (parameters_[i] - parameters_[i - 1]) * std::clamp(f, 0.0, 1.0);
}

SplineCurve::Point SplineCurve::At(float distance) const {
    const float total = length();
    if (closed_ && total > 0.0f) {
        // fmod keeps the sign of its input, so on a length of 10, 23 gives 3 but -3 stays -3 and
        // needs the length added to reach 7.
        distance = std::fmod(distance, total);
        if (distance < 0.0f) {
            distance += total;
        }
    }
    const double u = ParameterAt(std::clamp(distance, 0.0f, total));
    return {Evaluate(u), Tangent(u)};
}

float SplineCurve::Project(Vector3 point) const {
    if (samples_.size() < 2) {
        return 0.0f;
    }
    float bestSquared = std::numeric_limits<float>::max();
    float bestDistance = 0.0f;
    auto lowerBound = [&](const Run& run) {
        // No sample of the run, nor any chord between them, can be nearer than the distance to its
        // sphere. Inside the sphere the bound is 0, so the run is not ruled out.
        const float gap = std::max(glm::length(point - run.centre) - run.radius, 0.0f);
        return gap * gap;
    };
    // Start with the run nearest by its bound, so that most others are skipped at once.
    std::size_t nearest = 0;
    float nearestBound = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < runs_.size(); ++i) {
        if (const float bound = lowerBound(runs_[i]); bound < nearestBound) {
            nearestBound = bound;
            nearest = i;
        }
    }
    // Two or more samples guarantee at least one run, so this index is valid.
    ProjectOnto(point, runs_[nearest].first, runs_[nearest].last, bestSquared, bestDistance);
    for (std::size_t i = 0; i < runs_.size(); ++i) {
        if (i != nearest && lowerBound(runs_[i]) < bestSquared) {
            ProjectOnto(point, runs_[i].first, runs_[i].last, bestSquared, bestDistance);
        }
    }
    return bestDistance;
}

void SplineCurve::ProjectOnto(Vector3 point, std::size_t first, std::size_t last,
                              float& bestSquared, float& bestDistance) const {
    for (std::size_t i = first + 1; i <= last; ++i) {
        const Vector3 a = samples_[i - 1];
        const Vector3 ab = samples_[i] - a;
        const float lengthSquared = glm::dot(ab, ab);
        // Clamping keeps the foot of the perpendicular on the chord; a chord of no length uses its
        // start.
        const float f = lengthSquared > 0.0f
                            ? std::clamp(glm::dot(point - a, ab) / lengthSquared, 0.0f, 1.0f)
                            : 0.0f;
        const Vector3 offset = point - (a + ab * f);
        const float distanceSquared = glm::dot(offset, offset);
        if (distanceSquared < bestSquared) {
            bestSquared = distanceSquared;
            // The distance is interpolated along the chord: from 4 to 6 with f = 0.25 gives 4.5.
            bestDistance = distances_[i - 1] + (distances_[i] - distances_[i - 1]) * f;
        }
    }
}

}  // namespace engine
