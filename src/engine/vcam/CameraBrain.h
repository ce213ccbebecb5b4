// Sits on the real camera's object and, every frame in the Cameras stage (after LateUpdate), shows
// the live virtual camera through the Camera there: pose and lens, blended when the live camera
// changes. It hooks itself into the frame while enabled; no service is needed.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Event.h"
#include "engine/scene/Reflection.h"
#include "engine/vcam/CameraBlend.h"
#include "engine/vcam/CameraState.h"

namespace engine {

class Camera;
class VirtualCamera;
struct CameraUpdate;

// Blends go by `defaultBlend` or the matching entry of `customBlends`. A blend from a camera held
// steadily keeps following that camera; a change mid-blend starts a new blend from the pose shown
// at that moment, so the view never jumps. Blends, damping and noise run on game time (a pause
// holds them) unless `ignoreTimeScale` is set, when they run on real time; impulses always follow
// game time.
class CameraBrain : public Component {
    DELVE_TYPE(CameraBrain)

public:
    // The live virtual camera as of now: the one shown, or the one that will be blended to at
    // this frame's camera update after a priority change. Null when there is none.
    VirtualCamera* ActiveVirtualCamera() const;
    bool IsBlending() const { return blend_.has_value(); }
    // Seconds into the running blend and its definition (meaningful while blending).
    float BlendElapsed() const { return blend_ ? blend_->elapsed : 0.0f; }
    BlendDefinition ActiveBlend() const { return blend_ ? blend_->definition : BlendDefinition{}; }

    const BlendDefinition& DefaultBlend() const { return defaultBlend_; }
    void SetDefaultBlend(const BlendDefinition& blend) { defaultBlend_ = blend; }
    std::vector<CustomBlend>& CustomBlends() { return customBlends_; }
    bool IgnoresTimeScale() const { return ignoreTimeScale_; }
    void SetIgnoreTimeScale(bool ignore) { ignoreTimeScale_ = ignore; }

    static void Reflect(TypeBuilder<CameraBrain>& type);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Blend {
        BlendDefinition definition;
        float elapsed = 0.0f;
        Ref<VirtualCamera> fromCamera;  // followed live while it stays enabled
        CameraState fromState;          // else the pose it last showed
    };

    void UpdateCamera();
    void SwitchTo(VirtualCamera* live, const Camera& camera);
    CameraState Blended(const CameraUpdate& update, const CameraState& to);
    static CameraState ShownBy(const Camera& camera);

    BlendDefinition defaultBlend_;
    std::vector<CustomBlend> customBlends_;
    bool ignoreTimeScale_ = false;

    Subscription frameHook_;
    Ref<VirtualCamera> live_;
    std::string liveName_;  // kept after the live camera goes, for the next blend's lookup
    bool hasShown_ = false;
    bool reportedMissingCamera_ = false;
    std::optional<Blend> blend_;
};

}  // namespace engine
