// Base of the components that pose a rig from clips every frame (Animator, AnimationPlayer).
// While active and enabled they are listed with the AnimationSystem, which steps them once per
// frame after Update and routines, before LateUpdate.
//
// Nobody may be looking at the bones: the renderer draws a far figure from pictures of its poses,
// or not at all when it is out of sight. Then SetPoseWatched(false) lets playing go on (time,
// states, transitions, events) while the bones stay where they are, and PoseNow() catches them
// up the moment they are needed again.
#pragma once

#include <cstddef>
#include <optional>

#include "engine/scene/Component.h"
#include "engine/scene/Reflection.h"

namespace engine {

class AnimationClip;

class PoseDriver : public Component {
    DELVE_TYPE(PoseDriver)
public:
    // The clip that alone poses the rig now (no cross-fade mixing two): its slot among the
    // component's clips and the clip time it shows.
    struct ShownClip {
        const AnimationClip* clip = nullptr;
        std::size_t slot = 0;
        float time = 0.0f;
        bool loop = false;
    };

    // Multiplies the play speed of everything this component plays.
    float speed = 1.0f;
    // Plays on in real time, through pauses and slow motion (menus, pop-ups).
    bool unscaledTime = false;

    static void Reflect(TypeBuilder<PoseDriver>& type);

    // None while fading between two clips, or while nothing plays.
    virtual std::optional<ShownClip> shownClip() const = 0;

    // Watched by default. An unwatched component leaves its bones behind from its next frame on.
    void SetPoseWatched(bool watched) { poseWatched_ = watched; }
    bool poseWatched() const { return poseWatched_; }
    // True when the bones do not show what plays now.
    bool poseBehind() const { return poseBehind_; }
    // Brings bones that fell behind up to date at once.
    void PoseNow();
    // Puts the bones in the pose of clip `slot` at clip `time`, for a picture of that pose; they
    // are behind from then on. False (and nothing moves) when the slot holds no clip.
    bool ShowClipPose(std::size_t slot, float time);

protected:
    void OnEnable() override;
    void OnDisable() override;
    // One frame: `seconds` of play before `speed`.
    virtual void Animate(float seconds) = 0;
    // What Animate calls once play has moved on: poses the bones when they are watched, else
    // leaves them behind.
    void PoseOrDefer();
    // Samples what plays now onto the bones.
    virtual void ApplyPose() = 0;
    virtual bool ApplyClipPose(std::size_t slot, float time) = 0;

private:
    friend class AnimationSystem;
    bool missingSystemReported_ = false;
    bool poseWatched_ = true;
    bool poseBehind_ = false;
};

}  // namespace engine
