// The service facade's scene-loading services, kept beside the loaders they hand out: the scene
// loader (found, or created when the scene has none) and the scene's level marker (null in a
// scene that is not a level). Both are remembered until their object dies.
#pragma once

#include "engine/scene/Ref.h"

namespace Velk::Core {

class Level;
class SceneLoader;

class LoadingFacade {
public:
    // Find-or-create.
    static SceneLoader* _sceneLoader();
    // First active one in the scene, or null.
    static Level* _level();

private:
    static inline engine::Ref<SceneLoader> sceneLoader_;
    static inline engine::Ref<Level> level_;
};

}  // namespace Velk::Core
