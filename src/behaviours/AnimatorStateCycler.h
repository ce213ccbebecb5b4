// Walks the Animator below its object through a list of states, one every `interval` seconds of
// game time with a cross-fade, starting at a random state and moment so that a crowd does not
// move in lockstep. A showcase piece: gameplay plays its states itself.
#pragma once

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/scene/Reflection.h"

namespace Velk {

class AnimatorStateCycler : public engine::Component {
    DELVE_TYPE(AnimatorStateCycler)
public:
    std::vector<std::string> states;
    float interval = 3.0f;
    float crossFadeSeconds = 0.25f;

    static void Reflect(engine::TypeBuilder<AnimatorStateCycler>& type) {
        type.Field("states", &AnimatorStateCycler::states)
            .Field("interval", &AnimatorStateCycler::interval, 3.0f)
            .Field("crossFadeSeconds", &AnimatorStateCycler::crossFadeSeconds, 0.25f);
    }

protected:
    void Start() override;

private:
    engine::Routine Cycle();

    engine::Ref<engine::Animator> _animator;
};

}  // namespace Velk
