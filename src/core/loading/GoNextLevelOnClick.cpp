/*
 * The base's OnClick calls LoadScene after its filtering; without a scene loader nothing is
 * reloaded.
 */
#include "core/loading/GoNextLevelOnClick.h"

#include "core/loading/LoadingFacade.h"
#include "core/loading/SceneLoader.h"

namespace Velk::Core {

void GoNextLevelOnClick::LoadScene() {
    if (SceneLoader* loader = LoadingFacade::_sceneLoader()) {
        loader->ReloadCurrentScene();
    }
}

}  // namespace Velk::Core
