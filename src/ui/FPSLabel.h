// The frame rate of the last frame, rounded to a whole number, four times a second.
#pragma once

#include <string>

#include "engine/scene/Reflection.h"
#include "ui/LabelBase.h"

namespace Velk::UI {

class FPSLabel : public LabelBase {
    DELVE_TYPE(FPSLabel)
public:
    static void Reflect(engine::TypeBuilder<FPSLabel>& type) { type.Base<LabelBase>(); }

protected:
    float UpdateRate() const override { return 0.25f; }
    float StartRate() const override { return 0.0f; }
    std::string GetText() override;
};

}  // namespace Velk::UI
