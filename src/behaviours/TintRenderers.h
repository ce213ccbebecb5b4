// Gives every mesh renderer below its object that draws with `material` its own copy of that
// material in `color`, once, when the object first wakes: one template dressed in many colours
// (the stickman's colour per level). The copies still batch with the shared material.
#pragma once

#include "engine/math/Math.h"
#include "engine/render/Material.h"
#include "engine/scene/Reflection.h"

namespace Velk {

class TintRenderers : public engine::Component {
    DELVE_TYPE(TintRenderers)
public:
    engine::Ref<engine::Material> material;
    engine::Color color{1.0f, 1.0f, 1.0f, 1.0f};

    static void Reflect(engine::TypeBuilder<TintRenderers>& type) {
        type.Field("material", &TintRenderers::material).Field("color", &TintRenderers::color);
    }

protected:
    void Awake() override;
};

}  // namespace Velk
