/*
 * Maps the clip's content fields and answers the two questions playback asks of it: which clip
 * time a played time stands for, and what pose a bone has then. Nothing is stored while sampling,
 * so several players can share one clip.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

namespace engine {

void BoneCurves::Reflect(TypeBuilder<BoneCurves>& type) {
    type.Field("path", &BoneCurves::path)
        .Field("position", &BoneCurves::position)
        .Field("rotation", &BoneCurves::rotation)
        .Field("scale", &BoneCurves::scale);
}

void AnimationEvent::Reflect(TypeBuilder<AnimationEvent>& type) {
    type.Field("time", &AnimationEvent::time)
        .Field("function", &AnimationEvent::function)
        .Field("int", &AnimationEvent::intParameter)
        .Field("float", &AnimationEvent::floatParameter)
        .Field("string", &AnimationEvent::stringParameter)
        .Field("bool", &AnimationEvent::boolParameter);
}

void AnimationClip::Reflect(TypeBuilder<AnimationClip>& type) {
    type.Field("length", &AnimationClip::lengthSeconds, 0.0f)
        .Field("loop", &AnimationClip::loop, false)
        .Field("frameRate", &AnimationClip::frameRate, 30.0f)
        .Field("bones", &AnimationClip::bones)
        .Field("events", &AnimationClip::events);
}

// Computed anew on each call when no length is set: the latest key at 1.5 s and an event at 2 s
// give 2.
float AnimationClip::length() const {
    if (lengthSeconds > 0.0f) {
        return lengthSeconds;
    }
    float last = 0.0f;
    for (const BoneCurves& bone : bones) {
        last = std::max(
            {last, bone.position.lastTime(), bone.rotation.lastTime(), bone.scale.lastTime()});
    }
    for (const AnimationEvent& event : events) {
        last = std::max(last, event.time);
    }
    return last;
}

float AnimationClip::ClipTime(float playedSeconds, bool looping) const {
    const float clipLength = length();
    if (clipLength <= 0.0f) {
        return 0.0f;
    }
    if (!looping) {
        return std::clamp(playedSeconds, 0.0f, clipLength);
    }
    // fmod keeps the sign of the played time. With a length of 2, 5 s gives 1, while -0.5 s stays
    // -0.5 and is lifted to 1.5.
    const float wrapped = std::fmod(playedSeconds, clipLength);
    return wrapped < 0.0f ? wrapped + clipLength : wrapped;
}

// The index must be below bones.size(); it is not checked. Starting from the rest pose lets a bone
// with rotation keys alone keep its rest position and scale.
LocalPose AnimationClip::SampleBone(std::size_t index, float time, const LocalPose& rest) const {
    const BoneCurves& bone = bones[index];
    LocalPose pose = rest;
    if (!bone.position.empty()) {
        pose.position = bone.position.Sample(time);
    }
    if (!bone.rotation.empty()) {
        pose.rotation = bone.rotation.Sample(time);
    }
    if (!bone.scale.empty()) {
        pose.scale = bone.scale.Sample(time);
    }
    return pose;
}

}  // namespace engine
