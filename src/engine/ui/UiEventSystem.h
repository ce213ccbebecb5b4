// Turns the input's pointer events into calls on the handlers of UI elements and 3D objects (see
// PointerHandlers.h). For each pointer it hit-tests where the pointer is (the UI first, topmost
// canvas and last-drawn graphic first; then the world raycaster, if one is plugged in), tracks
// what the pointer is over (enter and exit), what took its down (up and click go there) and what
// it drags. Touches leave what they were over when they lift. Owned by the UiSystem.
#pragma once

#include <unordered_map>
#include <vector>

#include "engine/input/PointerRouter.h"
#include "engine/scene/Ref.h"

namespace engine {

class GameObject;
class UiSystem;
class WorldPointerRaycaster;

class UiEventSystem final : public PointerRouter {
public:
    explicit UiEventSystem(UiSystem& ui) : ui_(ui) {}

    // Whether a UI graphic that catches the pointer is where the pointer was last seen; false for
    // a pointer never seen.
    bool IsPointerOverUI(int pointerId) const override;
    void Route(const PointerEvent& event) override;

    // Not owned; null (the default) gives 3D objects no pointer events.
    void SetWorldRaycaster(WorldPointerRaycaster* raycaster) { world_ = raycaster; }
    WorldPointerRaycaster* worldRaycaster() const { return world_; }

    // The deepest object the pointer is over, or null.
    GameObject* HoveredObject(int pointerId) const;
    GameObject* DraggedObject(int pointerId) const;

private:
    struct PointerState {
        Vector2 position{0.0f};
        std::vector<Ref<GameObject>> hovered;  // deepest first
        Ref<GameObject> pressHit;              // what was under the pointer at the down
        Ref<GameObject> pressReceiver;
        Ref<GameObject> clickReceiver;
        Ref<GameObject> dragReceiver;
    };

    GameObject* HitAt(Vector2 screenPoint);
    void UpdateHover(PointerState& state, GameObject* hit, const PointerEvent& event);

    UiSystem& ui_;
    WorldPointerRaycaster* world_ = nullptr;
    std::unordered_map<int, PointerState> pointers_;
};

}  // namespace engine
