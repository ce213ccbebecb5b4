// Goes on to the level scene the player played last as soon as its scene starts: the start-up
// scene carries it, so a launch resumes where the player left.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Reflection.h"

namespace Velk::Core {

class LastLevelSceneLoader : public engine::Component {
    DELVE_TYPE(LastLevelSceneLoader)

protected:
    void Start() override;
};

}  // namespace Velk::Core
