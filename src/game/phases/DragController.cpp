/*
 * Turns a drag begun by a grid cell into a move, a swap or a merge. Cells write `OriginalCell`,
 * `SelectedGridCell` and `IsDragging`; `Update` reads them each frame, slides the held stickman
 * under the pointer and, once the press ends, hands it to `Drop`. The cells' `stickman` references
 * are the record of who stands where, so each outcome updates them along with the positions. Both
 * cell references are cleared when the drag ends.
 */
#include "game/phases/DragController.h"

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/scene/SceneApi.h"
#include "game/crowd/Miner.h"
#include "game/crowd/Stickman.h"
#include "game/phases/GridCell.h"
#include "game/phases/MergeGrid.h"
#include "utilities/VelkInput.h"

void DragController::Reflect(engine::TypeBuilder<DragController>& type) {
    using D = DragController;
    type.Field("mergeGrid", &D::mergeGrid)
        .Field("mergeFX", &D::mergeFX)
        .Field("mainCamera", &D::mainCamera)
        .Field("isPressed", &D::isPressed, false);
}

// Levels are compared by the identity of the shared record, not by its contents. Two stickmen
// without a record do not count as equal.
bool DragController::SameLevel(const Stickman& a, const Stickman& b) {
    return a.miner && a.miner == b.miner;
}

bool DragController::CanMerge(const Stickman& dragged, const Stickman& target) {
    return SameLevel(dragged, target) && dragged.miner->mergeResult;
}

void DragController::Awake() {
    if (!Instance) {
        Instance = this;
    }
    if (!mainCamera) {
        mainCamera = engine::Camera::main();
    }
}

engine::Camera* DragController::Camera() {
    if (!mainCamera) {
        mainCamera = engine::Camera::main();
    }
    return mainCamera.Get();
}

void DragController::Update() {
    if (!IsDragging) {
        return;
    }
    Stickman* dragged = OriginalCell ? OriginalCell->Occupant() : nullptr;
    if (dragged == nullptr) {
        // The stickman went while it was held: there is nothing left to drop.
        IsDragging = false;
        OriginalCell.Reset();
        SelectedGridCell.Reset();
        return;
    }
    FollowPointer(*dragged);
    if (Velk::Utilities::VelkInput::IsMousePressing()) {
        return;
    }
    // Cleared before the drop, so that cells ignore further pointer entries and no longer change
    // the target.
    IsDragging = false;
    if (MergeGrid* grid = mergeGrid ? mergeGrid.Get() : MergeGrid::instance.Get()) {
        grid->SetNormalColorToAllGridCells();
    }
    Drop(*dragged);
    // `Drop` reads both references, so they are cleared only after it returns.
    SelectedGridCell.Reset();
    OriginalCell.Reset();
}

// The stickman slides at its own height under the finger.
void DragController::FollowPointer(Stickman& dragged) {
    const engine::Camera* camera = Camera();
    if (camera == nullptr) {
        return;
    }
    engine::Transform& body = dragged.transform();
    const float height = body.position().y;
    const engine::Ray ray = camera->ScreenPointToRay(Velk::Utilities::VelkInput::MousePosition());
    // A ray almost parallel to the ground never usefully meets the stickman's height, and dividing
    // by its slope would throw the stickman far away. It stays where it was for this frame.
    if (std::abs(ray.direction.y) < 1e-6f) {
        return;
    }
    // Distance along the ray to the horizontal plane at the stickman's height. From a camera at
    // height 10, a stickman at 0 and a slope of -0.5 give (0 - 10) / -0.5 = 20. A negative result
    // means that the plane lies behind the camera.
    const float distance = (height - ray.origin.y) / ray.direction.y;
    if (distance > 0.0f) {
        body.SetPosition(ray.GetPoint(distance));
    }
}

// Needs `OriginalCell` to be set and to hold `dragged`; `Update` has checked both before calling.
void DragController::Drop(Stickman& dragged) {
    GridCell& original = *OriginalCell;
    GridCell& selected = SelectedGridCell ? *SelectedGridCell : original;
    Stickman* target = selected.Occupant();
    if (target == nullptr) {
        dragged.transform().SetPosition(selected.transform().position());
        selected.stickman = &dragged;
        original.stickman.Reset();
        return;
    }
    // On its starting cell the stickman would be its own merge partner, hence the cell comparison.
    // A merge that fails falls through to the swap.
    if (&selected != &original && CanMerge(dragged, *target) &&
        Merge(dragged, *target, original, selected)) {
        return;
    }
    // Another level (or the starting cell itself): the two change places.
    dragged.transform().SetPosition(selected.transform().position());
    // When both cells are the same, `target` is `dragged`, and these assignments simply put it
    // back on its tile.
    target->transform().SetPosition(original.transform().position());
    selected.stickman = &dragged;
    original.stickman = target;
}

bool DragController::Merge(Stickman& dragged, Stickman& target, GridCell& original,
                           GridCell& selected) {
    // A next level that cannot be made leaves both stickmen as they are.
    Stickman* merged = MergeGrid::SpawnOnCell(*dragged.miner->mergeResult, selected, false);
    if (merged == nullptr) {
        return false;
    }
    if (mergeFX) {
        engine::Instantiate(*mergeFX, selected.transform().position(), engine::kIdentityRotation);
    }
    engine::Destroy(dragged.gameObject());
    engine::Destroy(target.gameObject());
    // Emptied before `OnMerged` fires, so that listeners already find the starting cell free.
    original.stickman.Reset();
    OnMerged.Invoke();
    return true;
}
