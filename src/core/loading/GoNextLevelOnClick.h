// The win window's button: reloads the scene, which then starts the next level.
#pragma once

#include "core/loading/FinishScreenSceneLoader.h"

namespace Velk::Core {

class GoNextLevelOnClick : public FinishScreenSceneLoader {
    DELVE_TYPE(GoNextLevelOnClick)
public:
    static void Reflect(engine::TypeBuilder<GoNextLevelOnClick>& type) {
        type.Base<FinishScreenSceneLoader>();
    }

protected:
    void LoadScene() override;
};

}  // namespace Velk::Core
