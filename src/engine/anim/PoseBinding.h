// Ties the bone paths of a set of clips to the transforms below an animated object, once, and
// keeps each bone's pose from that moment as its rest pose: a property that a playing clip does
// not key shows the rest pose. Owned by the animating component; bones are held by Ref, so a bone
// destroyed later is skipped.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/LocalPose.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace engine {

class PoseBinding {
public:
    // Clip slot i is clips[i] (null entries bind nothing). Paths that name no transform are
    // logged once here, with `owner` and the clip, and are left out of the pose.
    void Bind(Transform& root, std::span<const Ref<AnimationClip>> clips, std::string_view owner);
    bool bound() const { return bound_; }
    std::size_t boneCount() const { return bones_.size(); }
    const std::string& bonePath(std::size_t bone) const { return bones_[bone].path; }

    // Every bone at rest, the starting point of a sample.
    void RestPose(std::vector<LocalPose>& pose) const;
    // Writes the clip of `slot` at clip `time` over `pose` (a pose from RestPose first).
    void Sample(std::size_t slot, const AnimationClip& clip, float time,
                std::vector<LocalPose>& pose) const;
    // The clip of `slot` at clip `time` as a whole pose: RestPose, then Sample. A clip that
    // keys every property any bound clip keys leaves nothing to the rest pose, and `pose`
    // keeps what it held in the properties no clip keys, which Apply never sets.
    void SampleFromRest(std::size_t slot, const AnimationClip& clip, float time,
                        std::vector<LocalPose>& pose) const;
    // Sets the properties that any bound clip keys on each living bone.
    void Apply(const std::vector<LocalPose>& pose) const;

private:
    struct Bone {
        std::string path;
        Ref<Transform> transform;
        bool position = false;
        bool rotation = false;
        bool scale = false;
    };

    std::size_t BoneFor(Transform& root, const BoneCurves& curves, std::string_view owner,
                        const AnimationClip& clip);
    bool KeysAll(std::size_t slot, const AnimationClip& clip) const;

    std::vector<Bone> bones_;
    // The bones' rest poses side by side, copied whole at the start of every sample.
    std::vector<LocalPose> rest_;
    // Per clip slot, per bone curve of the clip: its bone, or kMissing.
    std::vector<std::vector<std::size_t>> slots_;
    // Per clip slot: its clip keys every property that Apply sets.
    std::vector<bool> keysAll_;
    // Apply's scratch: each bone's transform, or null once it is gone.
    mutable std::vector<Transform*> living_;
    bool bound_ = false;

    static constexpr std::size_t kMissing = static_cast<std::size_t>(-1);
};

}  // namespace engine
