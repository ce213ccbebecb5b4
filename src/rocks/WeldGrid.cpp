#include "rocks/WeldGrid.h"

#include <algorithm>
#include <cmath>

namespace RockTools {

using engine::Vector3;

namespace {

// The weld test runs in single precision, so a pair that passes it may lie a few ulps further
// apart than the precision; the cells are widened to keep such pairs neighbours. Where the
// precision's square is subnormal the test loses relative accuracy, hence the floor on the size.
constexpr double kCellMargin = 1.001;
constexpr double kSmallestCell = 2.5e-19;
// Cell coordinates stay far inside the range where doubles hold whole numbers exactly; points
// beyond it share the border cells, which costs time but never misses a candidate.
constexpr double kCellLimit = 1099511627776.0;  // 2^40

std::int64_t CellCoordinate(float value, double cellSize) {
    const double cell = std::floor(static_cast<double>(value) / cellSize);
    return static_cast<std::int64_t>(std::clamp(cell, -kCellLimit, kCellLimit));
}

}  // namespace

WeldGrid::WeldGrid(float precision)
    : sqrPrecision_(precision * precision),
      cellSize_(std::max(static_cast<double>(precision) * kCellMargin, kSmallestCell)) {}

std::size_t WeldGrid::CellHash::operator()(const Cell& cell) const {
    const auto mix = [](std::uint64_t h, std::int64_t v) {
        h ^= static_cast<std::uint64_t>(v) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
        return h;
    };
    return static_cast<std::size_t>(mix(mix(mix(0, cell.x), cell.y), cell.z));
}

std::optional<WeldGrid::Cell> WeldGrid::CellOf(Vector3 point) const {
    if (!(sqrPrecision_ > 0.0f) || !std::isfinite(point.x) || !std::isfinite(point.y) ||
        !std::isfinite(point.z)) {
        return std::nullopt;
    }
    return Cell{CellCoordinate(point.x, cellSize_), CellCoordinate(point.y, cellSize_),
                CellCoordinate(point.z, cellSize_)};
}

std::optional<std::uint32_t> WeldGrid::FindFirstWithin(Vector3 point,
                                                       std::span<const Vector3> added) const {
    const std::optional<Cell> centre = CellOf(point);
    if (!centre) {
        return std::nullopt;
    }
    std::optional<std::uint32_t> first;
    for (std::int64_t dx = -1; dx <= 1; ++dx) {
        for (std::int64_t dy = -1; dy <= 1; ++dy) {
            for (std::int64_t dz = -1; dz <= 1; ++dz) {
                const auto found = cells_.find({centre->x + dx, centre->y + dy, centre->z + dz});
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
    if (const std::optional<Cell> cell = CellOf(point)) {
        cells_[*cell].push_back(index);
    }
}

}  // namespace RockTools
