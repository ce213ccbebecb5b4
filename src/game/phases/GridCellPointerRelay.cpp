/*
 * Each handler hands its event unchanged to the cell's handler of the same name, and drops it when
 * the cell reference is empty, so an image that outlives its cell simply stops reacting.
 */
#include "game/phases/GridCellPointerRelay.h"

#include "game/phases/GridCell.h"

void GridCellPointerRelay::Reflect(engine::TypeBuilder<GridCellPointerRelay>& type) {
    type.Field("cell", &GridCellPointerRelay::cell);
}

void GridCellPointerRelay::OnPointerDown(const engine::PointerEvent& event) {
    if (GridCell* target = cell.Get()) {
        target->OnPointerDown(event);
    }
}

void GridCellPointerRelay::OnPointerEnter(const engine::PointerEvent& event) {
    if (GridCell* target = cell.Get()) {
        target->OnPointerEnter(event);
    }
}

void GridCellPointerRelay::OnPointerExit(const engine::PointerEvent& event) {
    if (GridCell* target = cell.Get()) {
        target->OnPointerExit(event);
    }
}
