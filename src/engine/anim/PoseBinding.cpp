#include "engine/anim/PoseBinding.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace engine {

void PoseBinding::Bind(Transform& root, std::span<const Ref<AnimationClip>> clips,
                       std::string_view owner) {
    bones_.clear();
    slots_.assign(clips.size(), {});
    for (std::size_t slot = 0; slot < clips.size(); ++slot) {
        const AnimationClip* clip = clips[slot].Get();
        if (clip == nullptr) {
            continue;
        }
        for (const BoneCurves& curves : clip->bones) {
            slots_[slot].push_back(BoneFor(root, curves, owner, *clip));
        }
    }
    bound_ = true;
}

std::size_t PoseBinding::BoneFor(Transform& root, const BoneCurves& curves, std::string_view owner,
                                 const AnimationClip& clip) {
    auto known = std::find_if(bones_.begin(), bones_.end(),
                              [&](const Bone& bone) { return bone.path == curves.path; });
    if (known == bones_.end()) {
        Transform* transform = curves.path.empty() ? &root : root.Find(curves.path);
        if (transform == nullptr) {
            Log::Error(
                "{}: clip '{}' animates the bone '{}', which is not below it; that bone is "
                "left out",
                owner, clip.name(), curves.path);
        }
        Bone bone;
        bone.path = curves.path;
        bone.transform = transform;
        if (transform != nullptr) {
            bone.rest = {transform->localPosition(), transform->localRotation(),
                         transform->localScale()};
        }
        bones_.push_back(std::move(bone));
        known = bones_.end() - 1;
    }
    if (!known->transform) {
        return kMissing;
    }
    known->position |= !curves.position.empty();
    known->rotation |= !curves.rotation.empty();
    known->scale |= !curves.scale.empty();
    return static_cast<std::size_t>(known - bones_.begin());
}

void PoseBinding::RestPose(std::vector<LocalPose>& pose) const {
    pose.resize(bones_.size());
    for (std::size_t i = 0; i < bones_.size(); ++i) {
        pose[i] = bones_[i].rest;
    }
}

void PoseBinding::Sample(std::size_t slot, const AnimationClip& clip, float time,
                         std::vector<LocalPose>& pose) const {
    const std::vector<std::size_t>& targets = slots_[slot];
    // A clip changed after binding (content is never reloaded in place) would not line up.
    const std::size_t count = std::min(targets.size(), clip.bones.size());
    for (std::size_t curve = 0; curve < count; ++curve) {
        if (targets[curve] != kMissing) {
            pose[targets[curve]] = clip.SampleBone(curve, time, pose[targets[curve]]);
        }
    }
}

void PoseBinding::Apply(const std::vector<LocalPose>& pose) const {
    for (std::size_t i = 0; i < bones_.size(); ++i) {
        const Bone& bone = bones_[i];
        Transform* transform = bone.transform.Get();
        if (transform == nullptr) {
            continue;
        }
        if (bone.position) {
            transform->SetLocalPosition(pose[i].position);
        }
        if (bone.rotation) {
            transform->SetLocalRotation(pose[i].rotation);
        }
        if (bone.scale) {
            transform->SetLocalScale(pose[i].scale);
        }
    }
}

}  // namespace engine
