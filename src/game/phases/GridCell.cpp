/*
 * Links a tile in the world to a screen image that takes the pointer, and feeds the drag
 * controller from it. A press on an occupied cell starts the drag, entering a cell makes it the
 * target and colours it by what a drop would do, and leaving hands the target back to the starting
 * cell after a short grace time. The drop itself is decided by the controller. Every late update
 * projects the tile through the camera and fits the image to it, so the area that can be touched
 * follows the view.
 */
#include "game/phases/GridCell.h"

#include <algorithm>
#include <array>

#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/crowd/Stickman.h"
#include "game/phases/DragController.h"
#include "game/phases/GridCellPointerRelay.h"

void GridCell::Reflect(engine::TypeBuilder<GridCell>& type) {
    using C = GridCell;
    type.Field("stickman", &C::stickman)
        .Field("cellImage", &C::cellImage)
        .Field("normal", &C::normal, engine::Color{1.0f, 1.0f, 1.0f, 1.0f})
        .Field("available", &C::available, engine::Color{0.0f, 1.0f, 0.0f, 1.0f})
        .Field("taken", &C::taken, engine::Color{1.0f, 0.0f, 0.0f, 1.0f})
        .Field("merge", &C::merge, engine::Color{1.0f, 0.92156863f, 0.015686275f, 1.0f})
        .Field("mainCamera", &C::mainCamera)
        .Field("selectedGridCell", &C::selectedGridCell)
        .Field("tileSize", &C::tileSize, engine::Vector2{2.0f, 2.0f})
        .Operation("ColorNormal", &C::ColorNormal)
        .Operation("ColorAvailable", &C::ColorAvailable)
        .Operation("ColorTaken", &C::ColorTaken)
        .Operation("ColorMerge", &C::ColorMerge);
}

// An image on another object needs a relay to bring its pointer events here; one on the cell's own
// object does not. A relay that is already there is reused, so events do not arrive twice.
void GridCell::Awake() {
    engine::Image* image = cellImage.Get();
    if (image == nullptr || &image->gameObject() == &gameObject()) {
        return;
    }
    auto* relay = image->gameObject().GetComponent<GridCellPointerRelay>();
    if (relay == nullptr) {
        relay = &image->gameObject().AddComponent<GridCellPointerRelay>();
    }
    relay->cell = this;
}

void GridCell::ColorNormal() {
    SetImageColor(normal);
}
void GridCell::ColorAvailable() {
    SetImageColor(available);
}
void GridCell::ColorTaken() {
    SetImageColor(taken);
}
void GridCell::ColorMerge() {
    SetImageColor(merge);
}

void GridCell::SetImageColor(engine::Color color) {
    if (engine::Image* image = cellImage.Get()) {
        image->color = color;
    }
}

bool GridCell::IsFree() const {
    return !stickman;
}

Stickman* GridCell::Occupant() const {
    return stickman.Get();
}

engine::Quaternion GridCell::RestingRotation() const {
    const engine::Vector3 euler = engine::EulerAngles(engine::LookRotation(transform().up()));
    // The half turn is added to the angle about the vertical alone; the other two angles stay as
    // the look rotation gave them.
    return engine::Euler(euler + engine::Vector3{0.0f, 180.0f, 0.0f});
}

void GridCell::OnPointerDown(const engine::PointerEvent&) {
    DragController* drag = DragController::Instance.Get();
    // A disabled controller blocks new drags, which is how the grid is locked once merging is
    // over.
    if (drag == nullptr || !drag->isActiveAndEnabled() || IsFree()) {
        return;
    }
    ColorAvailable();
    drag->OriginalCell = this;
    // The starting cell is also the first target, so letting go without moving puts the stickman
    // back.
    drag->SelectedGridCell = this;
    drag->IsDragging = true;
}

void GridCell::OnPointerEnter(const engine::PointerEvent&) {
    DragController* drag = DragController::Instance.Get();
    if (drag == nullptr || !drag->IsDragging) {
        return;
    }
    // Counted before anything else so that a pending `LeaveAfterGrace` notices the return.
    ++hoverCount_;
    drag->SelectedGridCell = this;
    const bool isStart = drag->OriginalCell == this;
    const Stickman* dragged = drag->OriginalCell ? drag->OriginalCell->Occupant() : nullptr;
    const Stickman* here = Occupant();
    // Merge colour needs a different cell, a live dragged stickman and a matching level. Any other
    // occupant shows as taken, although a drop there swaps the two. An empty cell and the starting
    // cell show as available.
    if (here != nullptr && !isStart && dragged != nullptr &&
        DragController::CanMerge(*dragged, *here)) {
        ColorMerge();
    } else if (here != nullptr && !isStart) {
        ColorTaken();
    } else {
        ColorAvailable();
    }
}

void GridCell::OnPointerExit(const engine::PointerEvent&) {
    DragController* drag = DragController::Instance.Get();
    if (drag != nullptr && drag->IsDragging) {
        StartRoutine(LeaveAfterGrace());
    }
}

engine::Routine GridCell::LeaveAfterGrace() {
    // Remembers the count at the exit. If it was 3 and the pointer returns within the wait, the
    // entry makes it 4 and the leave is dropped.
    const int hoverAtExit = hoverCount_;
    co_await engine::WaitForSeconds{kLeaveGraceSeconds};
    // The pointer came back meanwhile: the cell is still the one under it.
    if (hoverCount_ != hoverAtExit) {
        co_return;
    }
    ColorNormal();
    if (DragController* drag = DragController::Instance.Get()) {
        // If the pointer has meanwhile entered another cell, that cell is the target and must keep
        // it. Only when this cell is still selected does the target go back to the start, so a
        // release outside the grid returns the stickman.
        if (drag->SelectedGridCell == this) {
            drag->SelectedGridCell = drag->OriginalCell;
        }
    }
}

void GridCell::LateUpdate() {
    PlaceImageOverTile();
}

// The image covers the part of the screen the tile covers, as if it lay on the tile.
void GridCell::PlaceImageOverTile() {
    engine::Image* image = cellImage.Get();
    // An image on the cell's own object is left alone, since moving it would move the tile it is
    // measured from.
    if (image == nullptr || &image->gameObject() == &gameObject()) {
        return;
    }
    engine::RectTransform* rect = image->rectTransform();
    const engine::Camera* camera = mainCamera ? mainCamera.Get() : engine::Camera::main();
    if (rect == nullptr || camera == nullptr) {
        return;
    }
    // The canvas must be fitted to the screen for its pixels to be screen pixels.
    if (engine::UiSystem::HasInstance()) {
        engine::UiSystem::Instance().LayoutIfStale();
    }
    static constexpr std::array<engine::Vector3, 4> kCorners{{
        {-0.5f, -0.5f, 0.0f},
        {-0.5f, 0.5f, 0.0f},
        {0.5f, 0.5f, 0.0f},
        {0.5f, -0.5f, 0.0f},
    }};
    // Scales the unit corners to the tile: a size of 2 by 2 puts them at -1 and 1 on the local x
    // and y axes.
    const engine::Vector3 extent{tileSize.x, tileSize.y, 0.0f};
    engine::Vector2 low{0.0f};
    engine::Vector2 high{0.0f};
    for (std::size_t i = 0; i < kCorners.size(); ++i) {
        const engine::Vector3 screen =
            camera->WorldToScreenPoint(transform().TransformPoint(kCorners[i] * extent));
        // One corner at or before the near plane is enough to hide the image, because points
        // behind the camera do not project to usable screen positions. The size is worked out
        // afresh on the next late update.
        if (screen.z <= camera->nearClipPlane) {
            // Behind the camera the tile is not seen, and its image must not catch the pointer.
            rect->sizeDelta = engine::Vector2{0.0f};
            return;
        }
        const engine::Vector2 point{screen.x, screen.y};
        // The first corner seeds both bounds. Starting from zero would stretch the box to the
        // screen's origin.
        low = i == 0 ? point : glm::min(low, point);
        high = i == 0 ? point : glm::max(high, point);
    }
    engine::Transform& placed = image->transform();
    const engine::Transform* parent = placed.parent();
    // Converts screen pixels to the parent's units: a box 200 pixels wide under a parent scaled by
    // 2 gets a width of 100. The x scale serves both axes, so the parent is expected to be scaled
    // evenly.
    const float pixelsPerUnit = parent != nullptr ? parent->lossyScale().x : 1.0f;
    const engine::Vector2 centre = (low + high) * 0.5f;
    // Only x and y follow the tile; the image keeps its own depth.
    placed.SetPosition({centre.x, centre.y, placed.position().z});
    // A scale of zero cannot be divided by, so the pixel size is then used as it is.
    rect->sizeDelta = pixelsPerUnit > 0.0f ? (high - low) / pixelsPerUnit : high - low;
}
