/*
 * Hands the loading components to the type registry it is given, one call per component and with
 * no other state touched.
 */
#include "core/loading/LoadingTypes.h"

#include "core/loading/GameFinishWindowsSwitcher.h"
#include "core/loading/GoNextLevelOnClick.h"
#include "core/loading/GoRecentLevelOnClick.h"
#include "core/loading/LastLevelSceneLoader.h"
#include "core/loading/Level.h"
#include "core/loading/LevelsSwitcher.h"
#include "core/loading/LoadLevelOnClick.h"
#include "core/loading/ReloadCurrentLevelOnClick.h"
#include "core/loading/SceneLoader.h"

namespace Velk::Core {

// A new loading component needs its own line here, besides its include above; declaring the class
// and its Reflect does not enter it in the registry by itself.
void RegisterLoadingTypes(engine::TypeRegistry& types) {
    types.Register<SceneLoader>();
    types.Register<Level>();
    types.Register<LevelsSwitcher>();
    types.Register<GoNextLevelOnClick>();
    types.Register<ReloadCurrentLevelOnClick>();
    types.Register<GoRecentLevelOnClick>();
    types.Register<LoadLevelOnClick>();
    types.Register<LastLevelSceneLoader>();
    types.Register<GameFinishWindowsSwitcher>();
}

}  // namespace Velk::Core
