// Raises its designer-wired action once for every touch that began this frame.
#pragma once

#include "engine/scene/Reflection.h"

namespace Velk {

class DoActionOnTap : public engine::Component {
    DELVE_TYPE(DoActionOnTap)
public:
    engine::Callbacks action;

    static void Reflect(engine::TypeBuilder<DoActionOnTap>& type) {
        type.Field("action", &DoActionOnTap::action);
    }

protected:
    void Update() override;
};

}  // namespace Velk
