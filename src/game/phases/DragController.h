// Moves the stickman the player has picked up on the merge grid and decides the drop when the
// finger lifts: onto an empty cell it moves, onto a stickman of the same level the two merge into
// one of the next level, onto any other stickman the two swap. Cells start the drag and keep its
// target up to date; the phase controller disables the controller when mining starts. One per
// scene, reached through `Instance`.
#pragma once

#include "engine/scene/Event.h"
#include "engine/scene/Reflection.h"

class GridCell;
class MergeGrid;
class Stickman;

namespace engine {
class Camera;
}

class DragController : public engine::Component {
    DELVE_TYPE(DragController)
public:
    static constexpr float kMergeGrowSeconds = 0.5f;

    // The first controller that woke up in the scene.
    static inline engine::Ref<DragController> Instance;

    engine::Ref<MergeGrid> mergeGrid;
    // Placed at every merge.
    engine::Ref<engine::GameObject> mergeFX;
    // The cell the drag started on; its stickman is the one dragged.
    engine::Ref<GridCell> OriginalCell;
    // The cell a drop would land on.
    engine::Ref<GridCell> SelectedGridCell;
    bool IsDragging = false;
    engine::Ref<engine::Camera> mainCamera;
    bool isPressed = false;

    engine::Event<> OnMerged;

    // Whether two stickmen are of the same level (share one level record).
    static bool SameLevel(const Stickman& a, const Stickman& b);
    // Whether dropping `dragged` onto `target` merges them: the same level, and a level above it.
    static bool CanMerge(const Stickman& dragged, const Stickman& target);

    static void Reflect(engine::TypeBuilder<DragController>& type);

protected:
    void Awake() override;
    void Update() override;

private:
    void FollowPointer(Stickman& dragged);
    void Drop(Stickman& dragged);
    // False when the next level could not be made; nothing has changed then.
    bool Merge(Stickman& dragged, Stickman& target, GridCell& original, GridCell& selected);
    engine::Camera* Camera();
};
