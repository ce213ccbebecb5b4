/*
 * Shifts the object once, in Start, by a fixed offset that does not depend on how much of the
 * screen is cut off; without a screen instance nothing moves.
 */
#include "ui/SafeZoneOffsetY.h"

#include "core/CoreSettings.h"
#include "engine/input/Screen.h"
#include "engine/scene/Transform.h"

namespace Velk::UI {

void SafeZoneOffsetY::Start() {
    if (!engine::Screen::HasInstance()) {
        return;
    }
    const engine::Screen& screen = engine::Screen::Instance();
    if (screen.safeArea().height >= static_cast<float>(screen.height())) {
        return;
    }
    const Core::CoreSettings* settings = Core::CoreSettings::Instance();
    // Without settings the offset is -90, which takes an object at y 500 to 410.
    const int offset = settings != nullptr ? settings->safeZoneOffset : -90;
    transform().SetPosition(transform().position() +
                            engine::Vector3(0.0f, static_cast<float>(offset), 0.0f));
}

}  // namespace Velk::UI
