// The fixed order of one frame. Engine services that are not components (input, physics, tweens,
// cameras, rendering) hook into their stage through SceneManager::Stage().
#pragma once

namespace engine {

enum class FrameStage {
    Input,        // input devices or the InputScript deliver this frame's events
    PhysicsStep,  // once per fixed step, after FixedUpdate: the physics step and its callbacks
    Tweens,       // after Update and routines
    Cameras,      // after LateUpdate
    Render,
    Count,
};

}  // namespace engine
