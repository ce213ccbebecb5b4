// Plays clips of its own list on the bones below its object, for props and simple characters:
// play one at once or cross-fade into it over some seconds. Clips are named by their asset name.
// A clip that does not loop stops at its last pose; IsPlaying then turns false. Bones are looked
// up once, on waking; a missing bone is reported then and skipped.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/CrossFader.h"
#include "engine/anim/PoseBinding.h"
#include "engine/anim/PoseDriver.h"

namespace engine {

class AnimationPlayer : public PoseDriver {
    DELVE_TYPE(AnimationPlayer)
public:
    std::vector<Ref<AnimationClip>> clips;
    // Played when the component wakes, if playAutomatically; it may be one of `clips` or not.
    Ref<AnimationClip> clip;
    bool playAutomatically = true;

    static void Reflect(TypeBuilder<AnimationPlayer>& type);

    // An unknown clip is logged with the object's name and the clips it has; nothing changes.
    void Play(std::string_view clipName);
    void CrossFade(std::string_view clipName, float fadeSeconds = 0.3f);
    // Leaves the bones where they are and plays nothing.
    void Stop();
    bool IsPlaying() const;
    bool IsPlaying(std::string_view clipName) const;
    // Empty when nothing plays.
    std::string_view currentClipName() const;

    // Slots are the clips of `clips`, then `clip` when it is not among them.
    std::optional<ShownClip> shownClip() const override;

protected:
    void Awake() override;
    void Animate(float seconds) override;
    void ApplyPose() override;
    bool ApplyClipPose(std::size_t slot, float time) override;

private:
    void Prepare();
    int SlotOf(std::string_view clipName, std::string_view operation);
    void PlaySlot(int slot, float fadeSeconds);
    bool Finished() const;

    std::vector<Ref<AnimationClip>> slots_;
    PoseBinding binding_;
    CrossFader fader_;
    std::vector<LocalPose> pose_;
    std::vector<const AnimationEvent*> passed_;
    std::set<std::string, std::less<>> reportedEvents_;
    bool prepared_ = false;
    bool fresh_ = false;
    bool animating_ = false;
    bool stopped_ = true;
    bool resting_ = false;
};

}  // namespace engine
