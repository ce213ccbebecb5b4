// The play heads of one animated object: the clip playing and, during a cross-fade, what it
// fades out of (another clip still playing on, or the pose frozen when a fade was cut short by a
// new one). Owned by the animating component; it samples through that component's PoseBinding.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/LocalPose.h"
#include "engine/anim/PoseBinding.h"
#include "engine/scene/Ref.h"

namespace engine {

// Frame steps add up a hair short of round numbers (ten steps of 0.02 s fall short of 0.2 s in
// floats); a fade, exit time or end within this margin counts as reached.
inline constexpr float kAnimationTimeMargin = 1e-5f;

// One clip being played: `time` counts clip seconds since it started (beyond the length when
// looping), so time / length is the normalized time including finished loops.
struct ClipCursor {
    Ref<AnimationClip> clip;
    std::size_t slot = 0;  // the clip's slot in the PoseBinding
    float time = 0.0f;
    float speed = 1.0f;
    bool loop = false;

    bool playing() const { return clip.IsValid(); }
    float length() const;
    float normalizedTime() const;
    float clipTime() const;
};

class CrossFader {
public:
    // Plays `cursor` at once; a fade under way is dropped.
    void Play(ClipCursor cursor);
    // Fades from what shows now into `cursor` over `seconds` of play (0 or less plays at once).
    void CrossFade(ClipCursor cursor, float seconds);
    void Stop();

    // Moves the play heads and the fade on by `seconds` of play; a fade that is over ends.
    void Advance(float seconds);

    // Samples the blended pose and keeps it as the pose shown, which it returns.
    const std::vector<LocalPose>& Evaluate(const PoseBinding& binding);

    ClipCursor& current() { return current_; }
    const ClipCursor& current() const { return current_; }
    bool fading() const { return source_ != Source::None; }
    // 0 at the start of a fade, 1 at its end (and when not fading).
    float fadeWeight() const;

private:
    enum class Source { None, Playing, Frozen };

    void SampleCursor(const PoseBinding& binding, const ClipCursor& cursor,
                      std::vector<LocalPose>& pose) const;

    ClipCursor current_;
    ClipCursor outgoing_;
    Source source_ = Source::None;
    std::vector<LocalPose> frozen_;
    std::vector<LocalPose> shown_;
    std::vector<LocalPose> scratch_;
    float fadeSeconds_ = 0.0f;
    float fadeElapsed_ = 0.0f;
};

}  // namespace engine
