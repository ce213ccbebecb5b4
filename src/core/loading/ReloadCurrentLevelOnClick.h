// The lose window's button: reloads the scene, which then plays the same level again.
#pragma once

#include "core/loading/FinishScreenSceneLoader.h"

namespace Velk::Core {

class ReloadCurrentLevelOnClick : public FinishScreenSceneLoader {
    DELVE_TYPE(ReloadCurrentLevelOnClick)
public:
    static void Reflect(engine::TypeBuilder<ReloadCurrentLevelOnClick>& type) {
        type.Base<FinishScreenSceneLoader>();
    }

protected:
    void LoadScene() override;
};

}  // namespace Velk::Core
