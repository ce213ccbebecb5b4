// A button that loads the level scene of a fixed number.
#pragma once

#include "engine/scene/Reflection.h"
#include "ui/VelkButtonListener.h"

namespace Velk::Core {

class LoadLevelOnClick : public UI::VelkButtonListener {
    DELVE_TYPE(LoadLevelOnClick)
public:
    int levelNumber = 1;

    static void Reflect(engine::TypeBuilder<LoadLevelOnClick>& type) {
        type.Field("levelNumber", &LoadLevelOnClick::levelNumber, 1);
    }

    void OnClick() override;
};

}  // namespace Velk::Core
