// Marks an object as a window that opens after a delay: the state-driven activity switches wait
// OpenDelay seconds before they show it.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Reflection.h"

namespace Velk::UI {

class Window : public engine::Component {
    DELVE_TYPE(Window)
public:
    float _openDelay = 0.0f;

    static void Reflect(engine::TypeBuilder<Window>& type) {
        type.Field("_openDelay", &Window::_openDelay, 0.0f);
    }

    float OpenDelay() const { return _openDelay; }
};

}  // namespace Velk::UI
