/*
 * Plays clips through a cross-fader and writes the result to the bones. Play and CrossFade turn a
 * name into a slot and start a cursor on it; Animate then moves that cursor each frame, sends the
 * events it passed and shows the pose. Slots index both slots_ and the binding, so the list must
 * not change after Prepare. The flags stopped_, resting_ and fresh_ decide whether a pass moves
 * time or poses at all.
 */
#include "engine/anim/AnimationPlayer.h"

#include <fmt/ranges.h>

#include <algorithm>

#include "engine/anim/ClipEvents.h"
#include "engine/base/Log.h"

namespace engine {

void AnimationPlayer::Reflect(TypeBuilder<AnimationPlayer>& type) {
    type.Base<PoseDriver>()
        .Field("clips", &AnimationPlayer::clips)
        .Field("clip", &AnimationPlayer::clip)
        .Field("playAutomatically", &AnimationPlayer::playAutomatically, true);
}

void AnimationPlayer::Awake() {
    Prepare();
    if (playAutomatically && clip) {
        PlaySlot(SlotOf(clip->name(), "Play"), 0.0f);
    }
}

void AnimationPlayer::Prepare() {
    if (prepared_) {
        return;
    }
    // Runs once, so later changes to `clips` or `clip` have no effect on what can be played.
    prepared_ = true;
    slots_.clear();
    for (const Ref<AnimationClip>& listed : clips) {
        // Empty entries are dropped, so slots can differ from positions in `clips`: {A, empty, B}
        // puts B in slot 1.
        if (listed) {
            slots_.push_back(listed);
        }
    }
    if (clip && std::find(slots_.begin(), slots_.end(), clip) == slots_.end()) {
        slots_.push_back(clip);
    }
    // Bound after the list is complete, because the binding is later asked for poses by these same
    // slot numbers.
    binding_.Bind(transform(), slots_, fmt::format("AnimationPlayer on '{}'", name()));
}

// Prepares first, so a clip can be played before the component wakes. If two clips share a name,
// the earlier slot wins; -1 is the value PlaySlot ignores.
int AnimationPlayer::SlotOf(std::string_view clipName, std::string_view operation) {
    Prepare();
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        if (const AnimationClip* listed = slots_[i].Get(); listed && listed->name() == clipName) {
            return static_cast<int>(i);
        }
    }
    std::vector<std::string> names;
    for (const Ref<AnimationClip>& listed : slots_) {
        if (listed) {
            names.push_back(listed->name());
        }
    }
    Log::Error("AnimationPlayer on '{}': {}: no clip '{}' (it has: {})", name(), operation,
               clipName,
               names.empty() ? std::string("none") : fmt::format("{}", fmt::join(names, ", ")));
    return -1;
}

void AnimationPlayer::PlaySlot(int slot, float fadeSeconds) {
    if (slot < 0) {
        return;
    }
    // A fade cut short fades on from the pose shown, which must be the one playing.
    if (fader_.fading()) {
        PoseNow();
    }
    ClipCursor cursor;
    cursor.clip = slots_[static_cast<std::size_t>(slot)];
    cursor.slot = static_cast<std::size_t>(slot);
    cursor.loop = cursor.clip->loop;
    // A stopped player has no pose to fade out of.
    fader_.CrossFade(std::move(cursor), stopped_ ? 0.0f : fadeSeconds);
    stopped_ = false;
    resting_ = false;
    // A start from outside the pass holds the next pass at the clip's first moment. A start from
    // an event handler is shown by the pass already running, so marking it fresh would show that
    // moment twice.
    if (!animating_) {
        fresh_ = true;
    }
}

void AnimationPlayer::Play(std::string_view clipName) {
    PlaySlot(SlotOf(clipName, "Play"), 0.0f);
}

void AnimationPlayer::CrossFade(std::string_view clipName, float fadeSeconds) {
    PlaySlot(SlotOf(clipName, "CrossFade"), fadeSeconds);
}

void AnimationPlayer::Stop() {
    fader_.Stop();
    stopped_ = true;
}

// A looping clip does not finish. For others the end counts as reached once the time is within
// kAnimationTimeMargin of it.
bool AnimationPlayer::Finished() const {
    const ClipCursor& cursor = fader_.current();
    return !cursor.loop && cursor.time + kAnimationTimeMargin >= cursor.length();
}

bool AnimationPlayer::IsPlaying() const {
    return !stopped_ && fader_.current().playing() && !Finished();
}

bool AnimationPlayer::IsPlaying(std::string_view clipName) const {
    return IsPlaying() && currentClipName() == clipName;
}

std::string_view AnimationPlayer::currentClipName() const {
    const AnimationClip* current = stopped_ ? nullptr : fader_.current().clip.Get();
    return current != nullptr ? std::string_view(current->name()) : std::string_view();
}

void AnimationPlayer::Animate(float seconds) {
    if (stopped_ || resting_ || !fader_.current().playing()) {
        // A resting pose that fell behind while nobody watched is caught up once watched again.
        if (poseWatched()) {
            PoseNow();
        }
        return;
    }
    animating_ = true;
    // A fresh clip is posed without being moved, so its start is seen and not skipped by the first
    // frame's time.
    const bool advance = !fresh_;
    fresh_ = false;
    passed_.clear();
    if (advance) {
        // Copied before Advance moves the cursor, because the events to send are those between the
        // old time and the new one.
        const ClipCursor before = fader_.current();
        fader_.Advance(seconds * speed);
        CollectPassedEvents(*before.clip, before.loop, before.time, fader_.current().time, passed_);
    }
    for (const AnimationEvent* event : passed_) {
        SendAnimationEvent(gameObject(), *event, reportedEvents_);
    }
    // Checked again because an event handler may have called Stop, after which the bones must stay
    // where they are.
    if (!stopped_ && fader_.current().playing()) {
        PoseOrDefer();
        // Once a clip that does not loop has shown its last pose, the bones are left alone
        // (a cross-fade still starts from that pose).
        resting_ = Finished() && !fader_.fading();
    }
    animating_ = false;
}

void AnimationPlayer::ApplyPose() {
    if (!stopped_ && fader_.current().playing()) {
        binding_.Apply(fader_.Evaluate(binding_));
    }
}

// Poses the bones from the rest pose at the given time and leaves the fader alone, so playback is
// not moved. False means that the slot holds no clip.
bool AnimationPlayer::ApplyClipPose(std::size_t slot, float time) {
    const AnimationClip* target = slot < slots_.size() ? slots_[slot].Get() : nullptr;
    if (target == nullptr) {
        return false;
    }
    binding_.SampleFromRest(slot, *target, time, pose_);
    binding_.Apply(pose_);
    return true;
}

std::optional<PoseDriver::ShownClip> AnimationPlayer::shownClip() const {
    const ClipCursor& cursor = fader_.current();
    const AnimationClip* target = cursor.clip.Get();
    // During a fade the pose is a mix of clips, so no single clip and time can describe it.
    if (stopped_ || target == nullptr || fader_.fading()) {
        return std::nullopt;
    }
    return ShownClip{target, cursor.slot, cursor.clipTime(), cursor.loop};
}

}  // namespace engine
