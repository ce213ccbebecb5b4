/*
 * Connects a component to its object's scene, which does the activation, frame-pass and routine
 * work. These methods reach the scene through gameObject_, so the component must be attached to an
 * object before they are called.
 */
#include "engine/scene/Component.h"

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Scene.h"

namespace engine {

const std::string& Component::name() const {
    return gameObject_->name();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) {
        return;
    }
    // Recorded even while the object is inactive; the scene is told only when the object is active
    // in the hierarchy.
    enabled_ = enabled;
    if (!gameObject_->activeInHierarchy()) {
        return;
    }
    Scene& scene = gameObject_->scene();
    if (enabled) {
        scene.ActivateComponent(*this);
    } else {
        scene.DeactivateComponent(*this);
    }
}

void Component::Set(StateBits bit, bool on) {
    const bool ran = Runs();
    state_ =
        on ? static_cast<std::uint8_t>(state_ | bit) : static_cast<std::uint8_t>(state_ & ~bit);
    // Reports only real changes: setting kStarted on an enabled component makes it run, while
    // kStartQueued alone changes nothing.
    if (Runs() != ran) {
        gameObject_->scene().NoteRunning(*this);
    }
}

void Component::LeavePass(FramePass pass) {
    gameObject_->scene().LeaveFramePass(*this, pass);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    // Tested before the scene sees the routine; the caller gets a null handle, not an exception.
    if (!gameObject_->activeInHierarchy() || IsDestroying()) {
        Log::Error("routine of {} on '{}' not started: the object is inactive or destroyed",
                   type_->name(), gameObject_->name());
        return {};
    }
    return gameObject_->scene().routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    gameObject_->scene().routines().Stop(handle);
}

void Component::StopAllRoutines() {
    gameObject_->scene().routines().StopAll(*this);
}

bool Component::IsRoutineRunning(RoutineHandle handle) const {
    return gameObject_->scene().routines().IsRunning(handle);
}

}  // namespace engine
