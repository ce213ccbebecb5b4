/*
 * Resolves a handle's id against the tween service on every call, then reads the slot, edits its
 * options or forwards a command. No slot pointer is kept between calls, so a handle whose tween is
 * gone, or one used while no service exists, reads defaults and changes nothing. Delay and loops
 * go through a separate lookup that can refuse the change, while the other slot options are
 * written directly. Playback commands only pass the id on, and the service carries them out.
 */
#include "engine/tween/Tween.h"

#include <limits>

#include "engine/base/Log.h"
#include "engine/tween/TweenTiming.h"
#include "engine/tween/Tweens.h"

namespace engine {
namespace {

// Tests for the service before fetching it; callers treat null like a dead tween.
Tweens* Engine() {
    return Tweens::HasInstance() ? &Tweens::Instance() : nullptr;
}

}  // namespace

detail::TweenSlot* Tween::Slot() const {
    Tweens* tweens = Engine();
    return tweens != nullptr ? tweens->Find(id_) : nullptr;
}

// Passes the calling setter's name along with the id. A null result makes the setter leave the
// options as they were.
detail::TweenSlot* Tween::ConfigurableSlot(const char* option) const {
    Tweens* tweens = Engine();
    return tweens != nullptr ? tweens->FindConfigurable(id_, option) : nullptr;
}

bool Tween::IsActive() const {
    return Slot() != nullptr;
}

bool Tween::IsPlaying() const {
    const detail::TweenSlot* slot = Slot();
    if (slot == nullptr || slot->complete) {
        return false;
    }
    // A tween inside a sequence plays while its sequence does.
    const Tweens& tweens = Tweens::Instance();
    // The playing flag comes from the root and not from this slot, so pausing a sequence makes its
    // children report that they are not playing. The child's own completion was tested above,
    // because it can finish while the sequence still runs.
    const detail::TweenSlot& root = tweens.pool_[tweens.RootOf(id_.index)];
    return root.playing && !root.complete;
}

bool Tween::IsComplete() const {
    const detail::TweenSlot* slot = Slot();
    return slot != nullptr && slot->complete;
}

// A dead handle counts as done here but not in IsComplete, so a wait on a killed tween ends.
bool Tween::IsDone() const {
    const detail::TweenSlot* slot = Slot();
    return slot == nullptr || slot->complete;
}

bool Tween::IsBackwards() const {
    const detail::TweenSlot* slot = Slot();
    return slot != nullptr && slot->backwards;
}

float Tween::Elapsed(bool includeLoops) const {
    const detail::TweenSlot* slot = Slot();
    if (slot == nullptr) {
        return 0.0f;
    }
    // The stored position already runs over all loops. A tween without duration has no loop to
    // subtract, so it takes this path too.
    if (includeLoops || slot->duration <= 0.0) {
        return static_cast<float>(slot->position);
    }
    // Once complete, the last loop is counted as done and the subtraction below would give 0:
    // three loops of 2 s end at 6 - 3 * 2. The full loop length is returned instead.
    if (slot->complete) {
        return static_cast<float>(slot->duration);
    }
    // With 2 s loops, position 5 has two loops behind it and gives 1. The subtraction is done in
    // double, before narrowing, so a long run does not lose the small remainder.
    const double inLoop = slot->position - static_cast<double>(CompletedLoops()) * slot->duration;
    return static_cast<float>(inLoop);
}

float Tween::Duration(bool includeLoops) const {
    const detail::TweenSlot* slot = Slot();
    if (slot == nullptr) {
        return 0.0f;
    }
    return static_cast<float>(includeLoops ? detail::TotalDuration(*slot) : slot->duration);
}

float Tween::Delay() const {
    const detail::TweenSlot* slot = Slot();
    return slot != nullptr ? slot->options.delay : 0.0f;
}

int Tween::CompletedLoops() const {
    const detail::TweenSlot* slot = Slot();
    if (slot == nullptr) {
        return 0;
    }
    std::int64_t done = detail::LoopsDone(*slot, slot->position);
    // Three loops standing at their end but not yet complete report 2. Endless tweens must skip
    // this cap: their loop count is stored as -1, which would turn the result into -2.
    if (!slot->complete && !detail::IsEndless(*slot)) {
        // The end of the last loop counts once the tween has completed.
        done = std::min<std::int64_t>(done, slot->options.loops - 1);
    }
    // An endless tween can pass the range of int, so the count stops at the largest value instead
    // of wrapping.
    return static_cast<int>(std::min<std::int64_t>(done, std::numeric_limits<int>::max()));
}

// Goes through the single setters so that their rules still hold. Delay and loops can therefore be
// refused while the remaining options are applied.
Tween Tween::Set(const TweenDesc& desc) const {
    SetDelay(desc.delay);
    SetLoops(desc.loops, desc.loopType);
    SetEase(desc.ease, desc.easeParams);
    SetRelative(desc.relative);
    SetIgnoreTimeScale(desc.ignoreTimeScale);
    SetAutoKill(desc.autoKill);
    return SetUpdate(desc.updateType);
}

Tween Tween::SetDelay(float seconds) const {
    if (detail::TweenSlot* slot = ConfigurableSlot("SetDelay")) {
        // Written as a greater-than test so that NaN also becomes 0, as negative delays do.
        slot->options.delay = seconds > 0.0f ? seconds : 0.0f;
    }
    return *this;
}

Tween Tween::SetLoops(int loops, LoopType type) const {
    if (detail::TweenSlot* slot = ConfigurableSlot("SetLoops")) {
        // Normalizes the count: -5 becomes -1 (endless), 0 becomes 1 and 3 stays 3.
        slot->options.loops = loops < 0 ? -1 : std::max(loops, 1);
        slot->options.loopType = type;
    }
    return *this;
}

// A curve set earlier stays in the slot, and is used again if the ease becomes Custom.
Tween Tween::SetEase(Ease ease, const EaseParams& params) const {
    if (detail::TweenSlot* slot = Slot()) {
        slot->options.ease = ease;
        slot->options.easeParams = params;
    }
    return *this;
}

Tween Tween::SetEase(AnimationCurve curve) const {
    if (detail::TweenSlot* slot = Slot()) {
        slot->options.ease = Ease::Custom;
        slot->curve = std::move(curve);
    }
    return *this;
}

Tween Tween::SetRelative(bool relative) const {
    detail::TweenSlot* slot = Slot();
    // An unchanged value returns before the started check, so Set can be applied to a running
    // tween without an error as long as its relative flag matches.
    if (slot == nullptr || slot->blendable || slot->options.relative == relative) {
        return *this;  // blendable tweens are relative by nature
    }
    if (slot->started) {
        Log::Error("SetRelative must be set before the tween starts");
        return *this;
    }
    slot->options.relative = relative;
    return *this;
}

Tween Tween::SetIgnoreTimeScale(bool ignore) const {
    if (detail::TweenSlot* slot = Slot()) {
        slot->options.ignoreTimeScale = ignore;
    }
    return *this;
}

Tween Tween::SetUpdate(UpdateType type) const {
    if (detail::TweenSlot* slot = Slot()) {
        slot->options.updateType = type;
        // The service has to hear of the pass as well as the slot, so code that changes updateType
        // elsewhere needs this call too.
        Tweens::Instance().UsePass(type);
    }
    return *this;
}

Tween Tween::SetAutoKill(bool autoKill) const {
    if (detail::TweenSlot* slot = Slot()) {
        slot->options.autoKill = autoKill;
    }
    return *this;
}

// The integer and string ids are separate fields; setting one leaves the other in place.
Tween Tween::SetId(int id) const {
    if (detail::TweenSlot* slot = Slot()) {
        slot->intId = id;
    }
    return *this;
}

Tween Tween::SetId(std::string id) const {
    if (detail::TweenSlot* slot = Slot()) {
        slot->stringId = std::move(id);
    }
    return *this;
}

Tween Tween::SetTarget(const Object& target) const {
    if (detail::TweenSlot* slot = Slot()) {
        slot->target = TweenTarget(target);
    }
    return *this;
}

Tween Tween::From(bool relative) const {
    if (Tweens* tweens = Engine()) {
        tweens->From(id_, relative);
    }
    return *this;
}

// The packed value does not tell its own type, so the type travels beside it for the service to
// compare.
Tween Tween::SetStartValue(TweenValueType type, const TweenValue& value) const {
    if (Tweens* tweens = Engine()) {
        tweens->SetStartValue(id_, type, value);
    }
    return *this;
}

// On a dead handle the callback is not stored and is destroyed with the parameter, which releases
// its captures.
Tween Tween::OnStart(std::function<void()> callback) const {
    if (detail::TweenSlot* slot = Slot()) {
        detail::SetCallback(*slot, detail::TweenEvent::Start, std::move(callback));
    }
    return *this;
}

Tween Tween::OnUpdate(std::function<void()> callback) const {
    if (detail::TweenSlot* slot = Slot()) {
        detail::SetCallback(*slot, detail::TweenEvent::Update, std::move(callback));
    }
    return *this;
}

Tween Tween::OnStepComplete(std::function<void()> callback) const {
    if (detail::TweenSlot* slot = Slot()) {
        detail::SetCallback(*slot, detail::TweenEvent::StepComplete, std::move(callback));
    }
    return *this;
}

Tween Tween::OnComplete(std::function<void()> callback) const {
    if (detail::TweenSlot* slot = Slot()) {
        detail::SetCallback(*slot, detail::TweenEvent::Complete, std::move(callback));
    }
    return *this;
}

Tween Tween::OnKill(std::function<void()> callback) const {
    if (detail::TweenSlot* slot = Slot()) {
        detail::SetCallback(*slot, detail::TweenEvent::Kill, std::move(callback));
    }
    return *this;
}

// Resuming, PlayForward and PlayBackwards share one service call and differ only in the flags:
// (true, true), (true, false) and (false, false).
void Tween::Play() const {
    if (Tweens* tweens = Engine()) {
        tweens->Play(id_, true, true);
    }
}

void Tween::Pause() const {
    if (Tweens* tweens = Engine()) {
        tweens->Pause(id_);
    }
}

void Tween::TogglePause() const {
    if (Tweens* tweens = Engine()) {
        tweens->TogglePause(id_);
    }
}

void Tween::PlayForward() const {
    if (Tweens* tweens = Engine()) {
        tweens->Play(id_, true, false);
    }
}

void Tween::PlayBackwards() const {
    if (Tweens* tweens = Engine()) {
        tweens->Play(id_, false, false);
    }
}

void Tween::Restart(bool includeDelay) const {
    if (Tweens* tweens = Engine()) {
        tweens->Restart(id_, includeDelay);
    }
}

void Tween::Rewind(bool includeDelay) const {
    if (Tweens* tweens = Engine()) {
        tweens->Rewind(id_, includeDelay);
    }
}

void Tween::Complete() const {
    if (Tweens* tweens = Engine()) {
        tweens->Complete(id_);
    }
}

void Tween::Kill(bool complete) const {
    if (Tweens* tweens = Engine()) {
        tweens->Kill(id_, complete);
    }
}

// On three loops of 2 s, 5 seconds lands one second into the third loop.
void Tween::Goto(float seconds, bool andPlay) const {
    if (Tweens* tweens = Engine()) {
        tweens->Goto(id_, seconds, andPlay);
    }
}

}  // namespace engine
