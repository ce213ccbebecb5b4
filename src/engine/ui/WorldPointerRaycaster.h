// The hook through which 3D objects get pointer events: given a screen point, the object whose
// collider the camera's ray meets first (or null). The event system asks it only where no UI
// graphic is hit. Whoever plugs one in owns it and unplugs it before it dies.
#pragma once

#include "engine/math/Math.h"

namespace engine {

class GameObject;

class WorldPointerRaycaster {
public:
    virtual ~WorldPointerRaycaster() = default;
    // The object is only for the length of the call.
    virtual GameObject* Raycast(Vector2 screenPoint) = 0;
};

}  // namespace engine
