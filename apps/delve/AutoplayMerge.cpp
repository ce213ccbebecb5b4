/*
 * Picks a move from the grid and button flags it is given and keeps no plan between calls. The
 * order of the returns in Next is the priority: a possible merge hides a purchase, and a purchase
 * hides the dig. Levels are not read from the stickmen; HighestLevel counts them by following
 * merge results with NextLevel from the grid's template.
 */
#include "AutoplayMerge.h"

#include <algorithm>

#include "game/crowd/Stickman.h"
#include "game/phases/DragController.h"
#include "game/phases/GridCell.h"
#include "game/phases/MergeGrid.h"

namespace {

// The record a stickman of `record` merges into, or null for the highest level.
const Miner* NextLevel(const Miner& record) {
    // A missing merge result, a result without a Stickman component and an unset miner end the
    // chain alike.
    const Stickman* result =
        record.mergeResult ? record.mergeResult->GetComponent<Stickman>() : nullptr;
    return result != nullptr ? result->miner.Get() : nullptr;
}

}  // namespace

MergeMove AutoplayMerge::Next(const MergeGrid& grid, MergeButtons buttons) {
    std::vector<GridCell*> occupied;
    for (const engine::Ref<GridCell>& cell : grid._gridCells) {
        if (cell && cell->Occupant() != nullptr) {
            occupied.push_back(cell.Get());
        }
    }
    // The earliest cell with a partner wins: with levels 1, 2, 2, 1 the last is dropped on the
    // first, before the two 2s are compared.
    for (std::size_t i = 0; i < occupied.size(); ++i) {
        for (std::size_t j = i + 1; j < occupied.size(); ++j) {
            if (DragController::CanMerge(*occupied[j]->Occupant(), *occupied[i]->Occupant())) {
                return {MergeMove::Kind::Merge, occupied[j], occupied[i]};
            }
        }
    }
    if (buttons.canBuy && grid.FirstFreeCell() != nullptr) {
        return {MergeMove::Kind::Buy};
    }
    if (buttons.canDig) {
        return {MergeMove::Kind::Dig};
    }
    return {};
}

int AutoplayMerge::CountOnGrid(const MergeGrid& grid) {
    return static_cast<int>(std::count_if(
        grid._gridCells.begin(), grid._gridCells.end(),
        [](const engine::Ref<GridCell>& cell) { return cell && cell->Occupant() != nullptr; }));
}

int AutoplayMerge::HighestLevel(const MergeGrid& grid) {
    const Miner* first = grid._stickmanTemplate && grid._stickmanTemplate->miner
                             ? grid._stickmanTemplate->miner.Get()
                             : nullptr;
    int highest = 0;
    for (const engine::Ref<GridCell>& cell : grid._gridCells) {
        const Stickman* stickman = cell ? cell->Occupant() : nullptr;
        if (stickman == nullptr) {
            continue;
        }
        int level = 1;
        // Records are compared by address. With a chain A, B, C from the template, a stickman of C
        // passes A and B and gets level 3.
        for (const Miner* record = first; record != nullptr && record != stickman->miner.Get();
             record = NextLevel(*record)) {
            ++level;
        }
        highest = std::max(highest, level);
    }
    return highest;
}
