// Moves its object vertically by the core settings' safeZoneOffset (screen pixels for UI
// objects) before the first frame when the screen has a cut-out or rounded corners, that is when
// its safe area is less tall than the screen. Elsewhere the object stays where it is.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Reflection.h"

namespace Velk::UI {

class SafeZoneOffsetY : public engine::Component {
    DELVE_TYPE(SafeZoneOffsetY)

protected:
    void Start() override;
};

}  // namespace Velk::UI
