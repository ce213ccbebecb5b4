/*
 * Answers from a remembered reference while its object lives and searches again once that object
 * is gone, so a scene change needs no reset.
 */
#include "core/loading/LoadingFacade.h"

#include "core/LazySugar.h"
#include "core/loading/Level.h"
#include "core/loading/SceneLoader.h"
#include "engine/scene/SceneApi.h"

namespace Velk::Core {

SceneLoader* LoadingFacade::_sceneLoader() {
    if (SceneLoader* loader = sceneLoader_.Get()) {
        return loader;
    }
    sceneLoader_ = LazySugar::FindLazy<SceneLoader>();
    return sceneLoader_.Get();
}

Level* LoadingFacade::_level() {
    if (Level* level = level_.Get()) {
        return level;
    }
    // A null result is searched for again on the next call, so a level that appears later is still
    // found.
    level_ = engine::FindObjectOfType<Level>();
    return level_.Get();
}

}  // namespace Velk::Core
