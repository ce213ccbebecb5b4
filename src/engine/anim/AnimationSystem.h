// The animation engine service: steps every active Animator and AnimationPlayer once per frame,
// in the order they were enabled, at the Tweens stage (after Update and routines, before
// LateUpdate), in game time so that a paused game freezes its animation. The application (or a
// test) owns it and attaches it to the frame; it only references the components it steps.
#pragma once

#include <vector>

#include "engine/base/Service.h"
#include "engine/scene/Event.h"
#include "engine/scene/Ref.h"

namespace engine {

class PoseDriver;
class SceneManager;
class Time;

class AnimationSystem : public Service<AnimationSystem> {
public:
    static constexpr const char* kServiceName = "AnimationSystem";

    explicit AnimationSystem(Time& time);
    ~AnimationSystem();

    // Hooks the pass into the frame; attaching again moves the hook.
    void Attach(SceneManager& scenes);
    void Detach();
    // One pass over every listed component (what the frame runs at the Tweens stage).
    void Step();

    // Called by the components as they are enabled and disabled. One enabled during a pass is
    // first stepped in the next; one disabled during a pass is not stepped after that.
    void Add(PoseDriver& driver);
    void Remove(PoseDriver& driver);
    std::size_t count() const;

private:
    void Compact();

    Time& time_;
    Subscription hook_;
    std::vector<Ref<PoseDriver>> drivers_;
    bool stepping_ = false;
};

}  // namespace engine
