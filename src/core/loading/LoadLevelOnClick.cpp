/*
 * Passes a click on as a load request for the button's own level number; with no loader at hand
 * the click does nothing.
 */
#include "core/loading/LoadLevelOnClick.h"

#include "core/LazySugar.h"
#include "core/loading/SceneLoader.h"

namespace Velk::Core {

void LoadLevelOnClick::OnClick() {
    if (SceneLoader* loader = LazySugar::FindLazy<SceneLoader>()) {
        loader->LoadLevel(levelNumber);
    }
}

}  // namespace Velk::Core
