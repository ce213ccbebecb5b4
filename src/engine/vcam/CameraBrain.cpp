/*
 * Runs once per frame from the hook taken in OnEnable. UpdateCamera picks the highest-ranked
 * virtual camera, lets SwitchTo cut or start a blend when that choice has changed, has the camera
 * compute its state, and writes that state, mixed by Blended while a blend runs, to the Camera on
 * the same object. live_, liveName_ and blend_ carry the choice from frame to frame; OnDisable
 * drops only the hook and leaves them as they are.
 */
#include "engine/vcam/CameraBrain.h"

#include "engine/base/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/vcam/VirtualCamera.h"

namespace engine {

VirtualCamera* CameraBrain::ActiveVirtualCamera() const {
    return VirtualCamera::Highest();
}

void CameraBrain::OnEnable() {
    if (!SceneManager::HasInstance()) {
        Log::Error("CameraBrain on '{}': no scene manager to run in", name());
        return;
    }
    frameHook_ =
        SceneManager::Instance().Stage(FrameStage::Cameras).Subscribe([this] { UpdateCamera(); });
}

void CameraBrain::OnDisable() {
    frameHook_.Reset();
}

void CameraBrain::UpdateCamera() {
    Camera* camera = GetComponent<Camera>();
    if (camera == nullptr) {
        if (!reportedMissingCamera_) {
            Log::Error("CameraBrain on '{}' has no Camera on its object to drive", name());
            reportedMissingCamera_ = true;
        }
        return;
    }
    const Time& time = Time::Instance();
    const CameraUpdate update{ignoreTimeScale_ ? time.unscaledDeltaTime() : time.deltaTime(),
                              camera->aspect(), camera->orthographic};
    if (blend_) {
        // Counted before any switch below, so a blend begun this frame starts at 0 seconds rather
        // than one step in.
        blend_->elapsed += update.deltaTime;
    }
    VirtualCamera* live = VirtualCamera::Highest();
    if (live != live_.Get()) {
        SwitchTo(live, *camera);
    }
    if (live == nullptr) {
        // The real camera keeps its last pose and hasShown_ stays set, so a later virtual camera
        // can blend from there.
        return;
    }
    const CameraState& target = live->UpdateState(update);
    const CameraState shown = blend_ ? Blended(update, target) : target;
    camera->transform().SetPositionAndRotation(shown.position, shown.rotation);
    camera->fieldOfView = shown.lens.fieldOfView;
    camera->orthographicSize = shown.lens.orthographicSize;
    hasShown_ = true;
}

void CameraBrain::SwitchTo(VirtualCamera* live, const Camera& camera) {
    VirtualCamera* previous = live_.Get();
    live_ = live;
    if (live == nullptr) {
        blend_.reset();
        return;
    }
    // Looks the pair up by the outgoing camera's name, so it has to run before liveName_ is
    // overwritten.
    const BlendDefinition definition =
        FindBlend(customBlends_, liveName_, live->name(), defaultBlend_);
    liveName_ = live->name();
    // Until something has been shown there is no view to blend from, so the first camera cuts in.
    if (!hasShown_ || definition.IsCut()) {
        blend_.reset();
        return;
    }
    Blend next;
    next.definition = definition;
    // From a camera held steadily the blend keeps following it; from a blend, a camera that went
    // away or a gap, it starts from what the real camera shows now.
    if (!blend_ && previous != nullptr && previous->isActiveAndEnabled()) {
        next.fromCamera = previous;
        // Stands in if the old camera is disabled before Blended can update it.
        next.fromState = previous->State();
    } else {
        next.fromState = ShownBy(camera);
    }
    blend_ = next;
}

CameraState CameraBrain::Blended(const CameraUpdate& update, const CameraState& to) {
    Blend& blend = *blend_;
    if (VirtualCamera* from = blend.fromCamera.Get();
        from != nullptr && from->isActiveAndEnabled()) {
        blend.fromState = from->UpdateState(update);
    }
    // Frame steps add up a hair short of round numbers; a blend due within the margin is over.
    constexpr float kDueMargin = 1e-5f;
    // With a 0.5 second blend, an elapsed time of 0.499995 already counts as done and the target
    // is returned unmixed.
    if (blend.elapsed >= blend.definition.seconds - kDueMargin) {
        blend_.reset();
        return to;
    }
    return Interpolate(blend.fromState, to, blend.definition.WeightAt(blend.elapsed));
}

CameraState CameraBrain::ShownBy(const Camera& camera) {
    return {camera.transform().position(),
            camera.transform().rotation(),
            {camera.fieldOfView, camera.orthographicSize}};
}

void CameraBrain::Reflect(TypeBuilder<CameraBrain>& type) {
    type.Field("defaultBlend", &CameraBrain::defaultBlend_, BlendDefinition{})
        .Field("customBlends", &CameraBrain::customBlends_)
        .Field("ignoreTimeScale", &CameraBrain::ignoreTimeScale_, false);
}

}  // namespace engine
