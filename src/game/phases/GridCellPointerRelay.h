// Passes the pointer events that reach a cell's image on to its cell, which lives on a world
// object outside the canvas. Added by the cell to its image's object; holds only a reference.
#pragma once

#include "engine/scene/Reflection.h"
#include "engine/ui/PointerHandlers.h"

class GridCell;

class GridCellPointerRelay : public engine::Component,
                             public engine::IPointerDownHandler,
                             public engine::IPointerEnterHandler,
                             public engine::IPointerExitHandler {
    DELVE_TYPE(GridCellPointerRelay)
public:
    engine::Ref<GridCell> cell;

    void OnPointerDown(const engine::PointerEvent& event) override;
    void OnPointerEnter(const engine::PointerEvent& event) override;
    void OnPointerExit(const engine::PointerEvent& event) override;

    static void Reflect(engine::TypeBuilder<GridCellPointerRelay>& type);
};
