/*
 * Runs one or two clip play heads and mixes their poses bone by bone into one. Play, CrossFade and
 * Stop choose what runs, Advance moves time, and Evaluate samples into shown_, which a later
 * CrossFade may freeze as its starting point. A fade that cuts another short therefore starts from
 * the last evaluated pose, not from the last Advance.
 */
#include "engine/anim/CrossFader.h"

#include <algorithm>

namespace engine {

float ClipCursor::length() const {
    const AnimationClip* target = clip.Get();
    return target != nullptr ? target->length() : 0.0f;
}

float ClipCursor::normalizedTime() const {
    const float seconds = length();
    // A clip without length is a still pose, complete from the start.
    return seconds > 0.0f ? time / seconds : 1.0f;
}

float ClipCursor::clipTime() const {
    const AnimationClip* target = clip.Get();
    return target != nullptr ? target->ClipTime(time, loop) : 0.0f;
}

void CrossFader::Play(ClipCursor cursor) {
    current_ = std::move(cursor);
    source_ = Source::None;
}

void CrossFader::CrossFade(ClipCursor cursor, float seconds) {
    // Without a valid current clip there is nothing to fade from. Turning zero away here also
    // keeps it out of the division in fadeWeight.
    if (seconds <= 0.0f || !current_.playing()) {
        Play(std::move(cursor));
        return;
    }
    if (source_ == Source::None) {
        // Copied before current_ is replaced below, so the old clip plays on during the fade.
        outgoing_ = current_;
        source_ = Source::Playing;
    } else {
        // Cut short: fade on from exactly what shows, so nothing jumps.
        frozen_ = shown_;
        source_ = Source::Frozen;
    }
    current_ = std::move(cursor);
    fadeSeconds_ = seconds;
    fadeElapsed_ = 0.0f;
}

void CrossFader::Stop() {
    current_ = ClipCursor{};
    source_ = Source::None;
}

void CrossFader::Advance(float seconds) {
    current_.time += seconds * current_.speed;
    if (source_ == Source::None) {
        return;
    }
    outgoing_.time += seconds * outgoing_.speed;
    fadeElapsed_ += seconds;
    if (fadeElapsed_ + kAnimationTimeMargin >= fadeSeconds_) {
        source_ = Source::None;
    }
}

float CrossFader::fadeWeight() const {
    if (source_ == Source::None) {
        return 1.0f;
    }
    return std::clamp(fadeElapsed_ / fadeSeconds_, 0.0f, 1.0f);
}

void CrossFader::SampleCursor(const PoseBinding& binding, const ClipCursor& cursor,
                              std::vector<LocalPose>& pose) const {
    if (const AnimationClip* clip = cursor.clip.Get()) {
        binding.SampleFromRest(cursor.slot, *clip, cursor.clipTime(), pose);
    } else {
        binding.RestPose(pose);
    }
}

const std::vector<LocalPose>& CrossFader::Evaluate(const PoseBinding& binding) {
    // The incoming clip overwrites shown_ first, which is why a frozen source needs its own copy.
    SampleCursor(binding, current_, shown_);
    if (source_ != Source::None) {
        const std::vector<LocalPose>* from = &frozen_;
        if (source_ == Source::Playing) {
            SampleCursor(binding, outgoing_, scratch_);
            from = &scratch_;
        } else if (frozen_.size() != shown_.size()) {
            // Bones bound since the fade began start from rest defaults.
            scratch_ = frozen_;
            scratch_.resize(shown_.size());
            from = &scratch_;
        }
        // With 0.05 s of a 0.2 s fade gone the weight is 0.25, so each bone stands a quarter of
        // the way to the new clip.
        const float weight = fadeWeight();
        for (std::size_t i = 0; i < shown_.size(); ++i) {
            shown_[i] = Blend((*from)[i], shown_[i], weight);
        }
    }
    return shown_;
}

}  // namespace engine
