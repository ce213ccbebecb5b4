// Lets 3D objects hear the pointer: the main camera's ray through the pointer, cast into the
// physics world, names the object of the first collider it meets. The application owns it and
// plugs it into the UI's event system, which asks it wherever no UI element is under the pointer.
#pragma once

#include "engine/ui/WorldPointerRaycaster.h"

namespace engine {

class CameraPointerRaycaster final : public WorldPointerRaycaster {
public:
    // Null without a main camera or without a collider under the pointer.
    GameObject* Raycast(Vector2 screenPoint) override;
};

}  // namespace engine
