// What the autoplay does next on the merge grid: merge the first pair of stickmen of one level
// (the later one dragged onto the earlier), else buy a stickman while the money and a free cell
// allow it, else press the dig button once it shows. Reads the grid; changes nothing itself.
#pragma once

class GridCell;
class MergeGrid;

struct MergeMove {
    enum class Kind { Wait, Merge, Buy, Dig };
    Kind kind = Kind::Wait;
    GridCell* from = nullptr;  // Merge: the cell dragged from...
    GridCell* to = nullptr;    // ... and the one dropped on
};

// What the buttons of the merge phase allow right now.
struct MergeButtons {
    bool canBuy = false;
    bool canDig = false;
};

class AutoplayMerge {
public:
    static MergeMove Next(const MergeGrid& grid, MergeButtons buttons);
    // Stickmen on the grid.
    static int CountOnGrid(const MergeGrid& grid);
    // The highest stickman level on the grid: 1 for the stickman the grid sells, one more for
    // every merge beyond it.
    static int HighestLevel(const MergeGrid& grid);
};
