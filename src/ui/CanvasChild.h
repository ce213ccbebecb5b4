// Puts its object under the scene's first canvas before the first frame, keeping where it is on
// the screen, for UI made outside the canvas (for example by a template).
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Reflection.h"

namespace Velk::UI {

class CanvasChild : public engine::Component {
    DELVE_TYPE(CanvasChild)

protected:
    void Start() override;
};

}  // namespace Velk::UI
