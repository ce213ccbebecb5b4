/*
 * Turns the finish screen's load step into a reload of the active scene, skipped when no loader is
 * found.
 */
#include "core/loading/ReloadCurrentLevelOnClick.h"

#include "core/LazySugar.h"
#include "core/loading/SceneLoader.h"

namespace Velk::Core {

void ReloadCurrentLevelOnClick::LoadScene() {
    if (SceneLoader* loader = LazySugar::FindLazy<SceneLoader>()) {
        loader->ReloadCurrentScene();
    }
}

}  // namespace Velk::Core
