/*
 * The jump happens in Start; without a scene loader the current scene simply stays.
 */
#include "core/loading/LastLevelSceneLoader.h"

#include "core/loading/LoadingFacade.h"
#include "core/loading/SceneLoader.h"

namespace Velk::Core {

void LastLevelSceneLoader::Start() {
    if (SceneLoader* loader = LoadingFacade::_sceneLoader()) {
        loader->LoadLastPlayedLevel();
    }
}

}  // namespace Velk::Core
