/*
 * Keeps a list of the enabled pose drivers and animates them in list order from one hook in the
 * frame. Drivers may come and go while the list is being walked, so removal leaves a gap and
 * stepping_ delays closing it until the pass ends.
 */
#include "engine/anim/AnimationSystem.h"

#include <algorithm>

#include "engine/anim/PoseDriver.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"

namespace engine {

AnimationSystem::AnimationSystem(Time& time) : time_(time) {}

AnimationSystem::~AnimationSystem() {
    // The hook's callback holds `this`, so it must not outlive the system.
    Detach();
}

void AnimationSystem::Attach(SceneManager& scenes) {
    hook_ = scenes.Stage(FrameStage::Tweens).Subscribe([this] { Step(); });
}

void AnimationSystem::Detach() {
    hook_.Reset();
}

void AnimationSystem::Step() {
    stepping_ = true;
    const float scaled = time_.deltaTime();
    const float unscaled = time_.unscaledDeltaTime();
    // The count is taken before the loop, so drivers appended by an animation event wait for the
    // next pass.
    const std::size_t listed = drivers_.size();
    for (std::size_t i = 0; i < listed; ++i) {
        PoseDriver* driver = drivers_[i].Get();
        if (driver != nullptr && driver->isActiveAndEnabled()) {
            driver->Animate(driver->unscaledTime ? unscaled : scaled);
        }
    }
    stepping_ = false;
    Compact();
}

void AnimationSystem::Add(PoseDriver& driver) {
    const Ref<PoseDriver> ref(&driver);
    // Adding a listed driver again changes nothing, so it is not stepped twice in a frame.
    if (std::find(drivers_.begin(), drivers_.end(), ref) == drivers_.end()) {
        drivers_.push_back(ref);
    }
}

void AnimationSystem::Remove(PoseDriver& driver) {
    const auto it = std::find(drivers_.begin(), drivers_.end(), Ref<PoseDriver>(&driver));
    if (it == drivers_.end()) {
        return;
    }
    // The pass walks the list by index: leave a gap and close it when the pass is over.
    it->Reset();
    if (!stepping_) {
        Compact();
    }
}

std::size_t AnimationSystem::count() const {
    return static_cast<std::size_t>(
        std::count_if(drivers_.begin(), drivers_.end(),
                      [](const Ref<PoseDriver>& ref) { return ref.IsValid(); }));
}

void AnimationSystem::Compact() {
    std::erase_if(drivers_, [](const Ref<PoseDriver>& ref) { return !ref.IsValid(); });
}

}  // namespace engine
