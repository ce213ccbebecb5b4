/*
 * Brings a rig's bones up to what plays, or notes that they lag so the work can wait. The
 * poseBehind_ flag carries that debt: PoseOrDefer and ShowClipPose set it, and PoseNow or the next
 * watched frame clears it. Enabling and disabling keep the AnimationSystem's list current.
 */
#include "engine/anim/PoseDriver.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/base/Log.h"

namespace engine {

void PoseDriver::Reflect(TypeBuilder<PoseDriver>& type) {
    type.Field("speed", &PoseDriver::speed, 1.0f)
        .Field("unscaledTime", &PoseDriver::unscaledTime, false);
}

void PoseDriver::PoseNow() {
    if (poseBehind_) {
        poseBehind_ = false;
        ApplyPose();
    }
}

bool PoseDriver::ShowClipPose(std::size_t slot, float time) {
    if (!ApplyClipPose(slot, time)) {
        return false;
    }
    poseBehind_ = true;
    return true;
}

void PoseDriver::PoseOrDefer() {
    if (poseWatched_) {
        poseBehind_ = false;
        ApplyPose();
    } else {
        poseBehind_ = true;
    }
}

void PoseDriver::OnEnable() {
    if (AnimationSystem::HasInstance()) {
        AnimationSystem::Instance().Add(*this);
    } else if (!missingSystemReported_) {
        // Remembered per component, so enabling it again and again does not repeat the message.
        missingSystemReported_ = true;
        Log::Error("{} on '{}' stays still: the engine has no AnimationSystem", type().name(),
                   name());
    }
}

void PoseDriver::OnDisable() {
    if (AnimationSystem::HasInstance()) {
        AnimationSystem::Instance().Remove(*this);
    }
}

}  // namespace engine
