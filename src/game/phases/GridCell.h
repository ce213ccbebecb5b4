// One cell of the merge grid: a tile in the world (its position is where a stickman stands, its up
// axis sets the stickman's resting orientation) that holds at most one stickman, and a UI image
// that shows what a drop would do there. The tile is `tileSize` in the cell's local x-y plane; the
// image is kept over it as the camera sees it and hears the pointer for the cell: a press starts a
// drag, entering and leaving steer its target. The cell only references its stickman, image and
// camera.
#pragma once

#include "engine/math/Math.h"
#include "engine/scene/Reflection.h"
#include "engine/ui/PointerHandlers.h"

class Stickman;

namespace engine {
class Camera;
class Image;
}  // namespace engine

class GridCell : public engine::Component,
                 public engine::IPointerDownHandler,
                 public engine::IPointerEnterHandler,
                 public engine::IPointerExitHandler {
    DELVE_TYPE(GridCell)
public:
    static constexpr float kLeaveGraceSeconds = 0.02f;

    engine::Ref<Stickman> stickman;
    engine::Ref<engine::Image> cellImage;
    engine::Color normal{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Color available{0.0f, 1.0f, 0.0f, 1.0f};
    engine::Color taken{1.0f, 0.0f, 0.0f, 1.0f};
    engine::Color merge{1.0f, 0.92156863f, 0.015686275f, 1.0f};
    // The camera the image follows the tile through; the scene's main camera when unset.
    engine::Ref<engine::Camera> mainCamera;
    engine::Ref<GridCell> selectedGridCell;
    // World size of the tile the image covers.
    engine::Vector2 tileSize{2.0f, 2.0f};

    void ColorNormal();
    void ColorAvailable();
    void ColorTaken();
    void ColorMerge();

    // No stickman, or its stickman has been destroyed.
    bool IsFree() const;
    // The stickman on the cell, or null.
    Stickman* Occupant() const;
    // The rotation a stickman standing on the cell rests in: looking along the cell's up axis,
    // turned round by 180 degrees about the vertical.
    engine::Quaternion RestingRotation() const;

    void OnPointerDown(const engine::PointerEvent& event) override;
    void OnPointerEnter(const engine::PointerEvent& event) override;
    void OnPointerExit(const engine::PointerEvent& event) override;

    static void Reflect(engine::TypeBuilder<GridCell>& type);

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    void SetImageColor(engine::Color color);
    void PlaceImageOverTile();
    engine::Routine LeaveAfterGrace();

    int hoverCount_ = 0;  // pointer entries while dragging, to tell a quick return from a leave
};
