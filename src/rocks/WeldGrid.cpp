#include "rocks/WeldGrid.h"

#include <algorithm>
#include <cmath>

namespace RockTools {

using engine::Vector3;

namespace {

// The weld test runs in single precision, so a pair that passes it may lie a few ulps further
// apart than the precision; the reach is widened to keep such pairs found. Where the precision's
// square is subnormal the test loses relative accuracy, hence the floor on the reach. Cells are
// twice the reach wide, so the reach around a point spans at most two cells on each axis: eight
// cells to look in rather than twenty-seven.
constexpr double kCellMargin = 1.001;
constexpr double kSmallestReach = 2.5e-19;
// Cell coordinates stay far inside the range where doubles hold whole numbers exactly; points
// beyond it share the border cells, which costs time but never misses a candidate.
constexpr double kCellLimit = 1099511627776.0;  // 2^40

std::int64_t CellCoordinate(double value, double cellSize) {
    const double cell = std::floor(value / cellSize);
    return static_cast<std::int64_t>(std::clamp(cell, -kCellLimit, kCellLimit));
}

}  // namespace

WeldGrid::WeldGrid(float precision)
    : sqrPrecision_(precision * precision),
      reach_(std::max(static_cast<double>(precision) * kCellMargin, kSmallestReach)),
      cellSize_(2.0 * reach_) {}

std::size_t WeldGrid::CellHash::operator()(const Cell& cell) const {
    const auto mix = [](std::uint64_t h, std::int64_t v) {
        h ^= static_cast<std::uint64_t>(v) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
        return h;
    };
    return static_cast<std::size_t>(mix(mix(mix(0, cell.x), cell.y), cell.z));
}

bool WeldGrid::Welds(Vector3 point) const {
    return sqrPrecision_ > 0.0f && std::isfinite(point.x) && std::isfinite(point.y) &&
           std::isfinite(point.z);
}

WeldGrid::Cell WeldGrid::CellOf(Vector3 point, double shift) const {
    return Cell{CellCoordinate(static_cast<double>(point.x) + shift, cellSize_),
                CellCoordinate(static_cast<double>(point.y) + shift, cellSize_),
                CellCoordinate(static_cast<double>(point.z) + shift, cellSize_)};
}

std::optional<std::uint32_t> WeldGrid::FindFirstWithin(Vector3 point,
                                                       std::span<const Vector3> added) const {
    if (!Welds(point)) {
        return std::nullopt;
    }
    const Cell low = CellOf(point, -reach_);
    const Cell high = CellOf(point, reach_);
    std::optional<std::uint32_t> first;
    for (std::int64_t x = low.x; x <= high.x; ++x) {
        for (std::int64_t y = low.y; y <= high.y; ++y) {
            for (std::int64_t z = low.z; z <= high.z; ++z) {
                const auto found = cells_.find({x, y, z});
                if (found == cells_.end()) {
                    continue;
                }
                // Each cell lists its indices in increasing order: the first hit is its best.
                for (const std::uint32_t index : found->second) {
                    if (first && index >= *first) {
                        break;
                    }
                    const Vector3 offset = added[index] - point;
                    if (glm::dot(offset, offset) < sqrPrecision_) {
                        first = index;
                        break;
                    }
                }
            }
        }
    }
    return first;
}

void WeldGrid::Add(Vector3 point, std::uint32_t index) {
    if (Welds(point)) {
        cells_[CellOf(point, 0.0)].push_back(index);
    }
}

}  // namespace RockTools
