// Base of the bars that fill a UI image from a fraction the subclass computes every frame: at
// once with a negative _lerp, otherwise closing that part (at most all) of the gap each frame.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Reflection.h"
#include "engine/ui/Image.h"

namespace Velk::UI {

class FillBarBase : public engine::Component {
    DELVE_TYPE(FillBarBase)
public:
    engine::Ref<engine::Image> _image;
    float _lerp = -1.0f;
    float _desired = 0.0f;  // the last fraction computed

    static void Reflect(engine::TypeBuilder<FillBarBase>& type) {
        type.Field("_image", &FillBarBase::_image).Field("_lerp", &FillBarBase::_lerp, -1.0f);
    }

protected:
    virtual float Calculate() = 0;
    void Update() override;
};

}  // namespace Velk::UI
