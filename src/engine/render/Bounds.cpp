/*
 * Computes axis-aligned boxes around sets of points. Enclosing seeds its running lows and highs
 * from the first point, lets WidenLanes take in whole blocks of four points, then folds the lanes
 * into one low and one high per axis and adds the leftover points singly. Transformed moves the
 * corners of a box and passes them to Enclosing.
 */
#include "engine/render/Bounds.h"

#include <algorithm>
#include <array>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace engine {

namespace {

// Positions are read twelve floats (four points) at a time: lane k of a block holds coordinate
// k % 3, so the lows and highs of every lane can be kept in vector registers.
constexpr std::size_t kLanes = 12;
constexpr std::size_t kPointsPerBlock = kLanes / 3;
// Points are read as one run of floats, so padding inside Vector3 would shift every coordinate
// after the first point.
static_assert(sizeof(Vector3) == 3 * sizeof(float));

using Lanes = std::array<float, kLanes>;

// Lowers `low` and raises `high`, lane by lane, to take in the blocks of points at `floats`.
void WidenLanes(const float* floats, std::size_t blocks, Lanes& low, Lanes& high) {
#if defined(__SSE__)
    // Each register holds four lanes, so the axes rotate: the first holds x y z x, the second y z
    // x y, the third z x y z.
    __m128 lows[3];
    __m128 highs[3];
    for (std::size_t i = 0; i < 3; ++i) {
        lows[i] = _mm_loadu_ps(&low[4 * i]);
        highs[i] = _mm_loadu_ps(&high[4 * i]);
    }
    for (std::size_t block = 0; block < blocks; ++block, floats += kLanes) {
        for (std::size_t i = 0; i < 3; ++i) {
            const __m128 values = _mm_loadu_ps(floats + 4 * i);
            // The order of operands matters: when a value is NaN these instructions return the
            // second one, so the bound is kept. The comparisons in the scalar branch do the same.
            lows[i] = _mm_min_ps(values, lows[i]);
            highs[i] = _mm_max_ps(values, highs[i]);
        }
    }
    for (std::size_t i = 0; i < 3; ++i) {
        _mm_storeu_ps(&low[4 * i], lows[i]);
        _mm_storeu_ps(&high[4 * i], highs[i]);
    }
#else
    for (std::size_t block = 0; block < blocks; ++block, floats += kLanes) {
        for (std::size_t lane = 0; lane < kLanes; ++lane) {
            low[lane] = floats[lane] < low[lane] ? floats[lane] : low[lane];
            high[lane] = floats[lane] > high[lane] ? floats[lane] : high[lane];
        }
    }
#endif
}

}  // namespace

Bounds Bounds::Enclosing(std::span<const Vector3> points) {
    if (points.empty()) {
        return {};
    }
    Lanes low;
    Lanes high;
    for (std::size_t lane = 0; lane < kLanes; ++lane) {
        // Starting from a real point, not from zero, keeps the origin out of a box that does not
        // contain it.
        low[lane] = high[lane] = points.front()[static_cast<int>(lane % 3)];
    }
    // Ten points make two blocks, and the last two points are left for the loop at the end. With
    // fewer than four there are no blocks and that loop does all the work.
    const std::size_t blocks = points.size() / kPointsPerBlock;
    WidenLanes(&points.front().x, blocks, low, high);
    Vector3 lowest(low[0], low[1], low[2]);
    Vector3 highest(high[0], high[1], high[2]);
    for (std::size_t lane = 3; lane < kLanes; ++lane) {
        const int axis = static_cast<int>(lane % 3);
        lowest[axis] = low[lane] < lowest[axis] ? low[lane] : lowest[axis];
        highest[axis] = high[lane] > highest[axis] ? high[lane] : highest[axis];
    }
    for (const Vector3& point : points.subspan(blocks * kPointsPerBlock)) {
        lowest = glm::min(lowest, point);
        highest = glm::max(highest, point);
    }
    return {(lowest + highest) * 0.5f, (highest - lowest) * 0.5f};
}

Bounds Bounds::Transformed(const Matrix4x4& transform) const {
    std::array<Vector3, 8> corners;
    for (int i = 0; i < 8; ++i) {
        // The bits of i choose the side on x, y and z: i = 5 gives (1, -1, 1). The w of the result
        // is dropped, so `transform` has to be affine.
        const Vector3 sign{(i & 1) != 0 ? 1.0f : -1.0f, (i & 2) != 0 ? 1.0f : -1.0f,
                           (i & 4) != 0 ? 1.0f : -1.0f};
        corners[i] = Vector3(transform * Vector4(center + extents * sign, 1.0f));
    }
    return Enclosing(corners);
}

}  // namespace engine
