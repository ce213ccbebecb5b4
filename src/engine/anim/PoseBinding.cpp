/*
 * Merges the curves of several clips into one list of bones and carries poses to their transforms.
 * Bind looks each path up once; from then on bones_, rest_ and every pose share one index, and
 * slots_ leads from a clip's curve to that index. Sampling fills a pose without touching a
 * transform, and Apply writes it out. Bind has to run first, and slot numbers follow the clip list
 * it was given.
 */
#include "engine/anim/PoseBinding.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace engine {

// Binding again starts over and takes the rest pose from where the transforms stand at that
// moment, so a pose a clip has left on them becomes the new rest.
void PoseBinding::Bind(Transform& root, std::span<const Ref<AnimationClip>> clips,
                       std::string_view owner) {
    bones_.clear();
    rest_.clear();
    slots_.assign(clips.size(), {});
    for (std::size_t slot = 0; slot < clips.size(); ++slot) {
        const AnimationClip* clip = clips[slot].Get();
        if (clip == nullptr) {
            // A null clip keeps its empty slot, so the slots after it still match the clip list.
            continue;
        }
        for (const BoneCurves& curves : clip->bones) {
            slots_[slot].push_back(BoneFor(root, curves, owner, *clip));
        }
    }
    // Only now are the properties that Apply sets known: every clip adds to them.
    keysAll_.assign(clips.size(), false);
    for (std::size_t slot = 0; slot < clips.size(); ++slot) {
        if (const AnimationClip* clip = clips[slot].Get()) {
            keysAll_[slot] = KeysAll(slot, *clip);
        }
    }
    bound_ = true;
}

// Gathers what this clip keys per bone and compares it with the flags BoneFor collected over all
// clips. If one clip keys only a bone's rotation and another also its position, the first gets
// false, and its samples must start from rest or the position would linger from an earlier pose.
bool PoseBinding::KeysAll(std::size_t slot, const AnimationClip& clip) const {
    struct Keyed {
        bool position = false;
        bool rotation = false;
        bool scale = false;
    };
    std::vector<Keyed> keyed(bones_.size());
    const std::vector<std::size_t>& targets = slots_[slot];
    for (std::size_t curve = 0; curve < targets.size(); ++curve) {
        if (targets[curve] != kMissing) {
            const BoneCurves& curves = clip.bones[curve];
            Keyed& bone = keyed[targets[curve]];
            bone.position |= !curves.position.empty();
            bone.rotation |= !curves.rotation.empty();
            bone.scale |= !curves.scale.empty();
        }
    }
    for (std::size_t i = 0; i < bones_.size(); ++i) {
        const Bone& bone = bones_[i];
        if ((bone.position && !keyed[i].position) || (bone.rotation && !keyed[i].rotation) ||
            (bone.scale && !keyed[i].scale)) {
            return false;
        }
    }
    return true;
}

// Clips naming the same path share one bone. A path that is not found is still added, without a
// transform, so the next curve naming it meets that entry and the error is not logged again.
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
        bones_.push_back(std::move(bone));
        // Grows in step with bones_, missing bones included, to keep the indexes equal.
        rest_.push_back(transform != nullptr
                            ? LocalPose{transform->localPosition(), transform->localRotation(),
                                        transform->localScale()}
                            : LocalPose{});
        // The push_back may have moved the storage, so the iterator is taken afresh.
        known = bones_.end() - 1;
    }
    // Returning before the flags are set keeps a missing bone from making KeysAll fail.
    if (!known->transform) {
        return kMissing;
    }
    known->position |= !curves.position.empty();
    known->rotation |= !curves.rotation.empty();
    known->scale |= !curves.scale.empty();
    return static_cast<std::size_t>(known - bones_.begin());
}

void PoseBinding::RestPose(std::vector<LocalPose>& pose) const {
    pose = rest_;
}

// The pose needs an entry for every bone beforehand, as the targets index straight into it.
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

void PoseBinding::SampleFromRest(std::size_t slot, const AnimationClip& clip, float time,
                                 std::vector<LocalPose>& pose) const {
    const bool keysAll = keysAll_[slot] && slots_[slot].size() == clip.bones.size();
    // A pose of the wrong size is refilled even when the clip keys everything, because Sample does
    // not resize it.
    if (!keysAll || pose.size() != bones_.size()) {
        RestPose(pose);
    }
    Sample(slot, clip, time, pose);
}

// Although const, this fills the shared living_ list, so two calls on one binding must not
// overlap.
void PoseBinding::Apply(const std::vector<LocalPose>& pose) const {
    // A crowd's bones lie all over memory. Looking every bone of the rig up first, and asking
    // for its transform ahead of the writes, lets those loads overlap instead of each write
    // waiting for its own.
    living_.resize(bones_.size());
    for (std::size_t i = 0; i < bones_.size(); ++i) {
        living_[i] = bones_[i].transform.Get();
        if (living_[i] != nullptr) {
            __builtin_prefetch(living_[i], 1);
        }
    }
    for (std::size_t i = 0; i < bones_.size(); ++i) {
        const Bone& bone = bones_[i];
        Transform* transform = living_[i];
        if (transform == nullptr) {
            continue;
        }
        // Properties no bound clip keys are left alone, so a scale set by other code survives
        // clips that only rotate the bone.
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
