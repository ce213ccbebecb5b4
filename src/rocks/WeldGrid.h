// Answers "which position added so far is the first, in the order added, closer than the weld
// precision to this point?" without scanning them all: a hash grid of cells a little over twice
// the precision wide, so every candidate lies in one of the (at most eight) cells the precision
// reaches around the point. The grid keeps indices only; the caller owns the position list and
// passes it to each query.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/math/Math.h"

namespace RockTools {

class WeldGrid {
public:
    // A precision of zero (or one whose square underflows to zero) welds nothing.
    explicit WeldGrid(float precision);

    // The smallest index i of `added` whose squared distance to `point` is below precision
    // squared, where `added` holds every position given to Add so far, in order. Non-finite
    // points never match and are never matched.
    std::optional<std::uint32_t> FindFirstWithin(engine::Vector3 point,
                                                 std::span<const engine::Vector3> added) const;
    // Records that `added[index]` is `point`; indices must be given in increasing order.
    void Add(engine::Vector3 point, std::uint32_t index);

private:
    struct Cell {
        std::int64_t x, y, z;
        friend bool operator==(const Cell&, const Cell&) = default;
    };
    struct CellHash {
        std::size_t operator()(const Cell& cell) const;
    };

    // False for points that never weld: non-finite ones, and all with a precision of zero.
    bool Welds(engine::Vector3 point) const;
    // The cell of the point moved by `shift` along every axis.
    Cell CellOf(engine::Vector3 point, double shift) const;

    float sqrPrecision_;
    double reach_;
    double cellSize_;
    std::unordered_map<Cell, std::vector<std::uint32_t>, CellHash> cells_;
};

}  // namespace RockTools
