// The level number: the player's passed levels plus one, drawn at start, 0.1 seconds later and
// then rarely, as the number only changes with a new scene.
#pragma once

#include <string>

#include "engine/scene/Reflection.h"
#include "ui/LabelBase.h"

namespace Velk::UI {

class LevelLabel : public LabelBase {
    DELVE_TYPE(LevelLabel)
public:
    static void Reflect(engine::TypeBuilder<LevelLabel>& type) { type.Base<LabelBase>(); }

protected:
    float UpdateRate() const override { return 999.0f; }
    float StartRate() const override { return 0.1f; }
    std::string GetText() override;
};

}  // namespace Velk::UI
