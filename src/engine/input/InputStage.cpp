/*
 * Hooks input into the frame loop with one subscribed lambda, which owns the script and reaches
 * the input and the frame clock by reference.
 */
#include "engine/input/InputStage.h"

#include <utility>

#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"

namespace engine {

Subscription SubscribeInputStage(SceneManager& scenes, Input& input, const Time& time,
                                 InputScript script) {
    return scenes.Stage(FrameStage::Input).Subscribe([&input, &time, script = std::move(script)] {
        script.Feed(input, time.frameCount());
        input.BeginFrame();
    });
}

}  // namespace engine
