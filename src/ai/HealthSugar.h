// Kills an object: through its Health when it has one (so it dies in its own style), else by
// destroying it. Stateless.
#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace Velk::Utilities {

class HealthSugar {
public:
    // With a Health on `target` (or, with `checkHierarchy`, in its children, then its parents):
    // after `delay` seconds of real time, damage as large as its maximum, dealt by `killer`.
    // Without one: `target` is destroyed after `delay` seconds of game time.
    static void Kill(engine::GameObject& target, engine::Ref<engine::GameObject> killer,
                     float delay = 0.0f, bool checkHierarchy = false);
    static void KillSelf(engine::GameObject& target, float delay = 0.0f,
                         bool checkHierarchy = false);
};

}  // namespace Velk::Utilities
