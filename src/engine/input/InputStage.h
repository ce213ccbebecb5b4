// Puts Input at the start of every frame: at the frame loop's Input stage, the script's events
// for the frame (headless runs and scene tests) are queued, then Input::BeginFrame applies them
// with whatever the platform queued. The returned subscription ends it; input, time and the
// scene manager must outlive it. The script is kept by the subscription.
#pragma once

#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/scene/Event.h"

namespace engine {

class SceneManager;
class Time;

Subscription SubscribeInputStage(SceneManager& scenes, Input& input, const Time& time,
                                 InputScript script = {});

}  // namespace engine
