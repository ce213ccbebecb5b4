// Base of the components that pose a rig from clips every frame (Animator, AnimationPlayer).
// While active and enabled they are listed with the AnimationSystem, which steps them once per
// frame after Update and routines, before LateUpdate.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Reflection.h"

namespace engine {

class PoseDriver : public Component {
    DELVE_TYPE(PoseDriver)
public:
    // Multiplies the play speed of everything this component plays.
    float speed = 1.0f;
    // Plays on in real time, through pauses and slow motion (menus, pop-ups).
    bool unscaledTime = false;

    static void Reflect(TypeBuilder<PoseDriver>& type);

protected:
    void OnEnable() override;
    void OnDisable() override;
    // One frame: `seconds` of play before `speed`.
    virtual void Animate(float seconds) = 0;

private:
    friend class AnimationSystem;
    bool missingSystemReported_ = false;
};

}  // namespace engine
