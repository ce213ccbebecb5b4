/*
 * Each click goes straight to the scene loader, and does nothing when there is none.
 */
#include "core/loading/GoRecentLevelOnClick.h"

#include "core/loading/LoadingFacade.h"
#include "core/loading/SceneLoader.h"

namespace Velk::Core {

void GoRecentLevelOnClick::OnClick() {
    if (SceneLoader* loader = LoadingFacade::_sceneLoader()) {
        loader->LoadLastPlayedLevel();
    }
}

}  // namespace Velk::Core
