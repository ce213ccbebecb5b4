// Marks a UI element that fade animations of its ancestors leave alone.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Reflection.h"

namespace Velk::Animations {

class AvoidChildrenFade : public engine::Component {
    DELVE_TYPE(AvoidChildrenFade)
public:
    static void Reflect(engine::TypeBuilder<AvoidChildrenFade>&) {}
};

}  // namespace Velk::Animations
