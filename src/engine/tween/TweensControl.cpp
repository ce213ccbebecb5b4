// What a Tween handle asks of its tween: play, pause, rewind, complete, kill, seek, and the start
// values of From and SetStartValue.
#include "engine/base/Log.h"
#include "engine/tween/TweenEvaluate.h"
#include "engine/tween/TweenTiming.h"
#include "engine/tween/Tweens.h"

namespace engine {

// Only sets direction and flags; Advance does the moving in later passes, and stops a tween sent
// backwards before it ever started.
void Tweens::Play(TweenId id, bool forward, bool keepDirection) {
    Slot* slot = FindControllable(id, "Play");
    if (slot == nullptr) {
        return;
    }
    if (!keepDirection) {
        slot->backwards = !forward;
    }
    if (slot->backwards) {
        // On its way back a tween is no longer at its end.
        slot->complete = slot->complete && slot->position <= 0.0;
    } else if (slot->complete) {
        return;
    }
    slot->playing = true;
}

void Tweens::Pause(TweenId id) {
    if (Slot* slot = FindControllable(id, "Pause")) {
        slot->playing = false;
    }
}

void Tweens::TogglePause(TweenId id) {
    const Slot* slot = FindControllable(id, "TogglePause");
    if (slot == nullptr) {
        return;
    }
    if (slot->playing) {
        Pause(id);
    } else {
        Play(id, true, true);
    }
}

void Tweens::Rewind(TweenId id, bool includeDelay) {
    Slot* slot = FindControllable(id, "Rewind");
    if (slot == nullptr) {
        return;
    }
    BusyScope busy(*this);
    // An unstarted tween has no start value to put back. The complete test catches tweens of no
    // length, which finish with position still 0.
    if (slot->started && (slot->position > 0.0 || slot->complete) && !RewindSlot(id.index)) {
        return;
    }
    slot->complete = false;
    slot->playing = false;
    slot->backwards = false;
    // With a delay of 0.5, storing 0.5 makes Advance skip the wait and 0 makes it wait again.
    slot->delayElapsed = includeDelay ? 0.0 : static_cast<double>(slot->options.delay);
}

void Tweens::Restart(TweenId id, bool includeDelay) {
    if (FindControllable(id, "Restart") == nullptr) {
        return;
    }
    Rewind(id, includeDelay);
    // Rewinding can kill the tween, for example when its setter throws, so the handle is looked up
    // again.
    if (Slot* slot = Find(id)) {
        slot->playing = true;
    }
}

void Tweens::Complete(TweenId id) {
    if (FindControllable(id, "Complete") == nullptr) {
        return;
    }
    BusyScope busy(*this);
    CompleteNow(id.index);
}

void Tweens::Kill(TweenId id, bool complete) {
    if (FindControllable(id, "Kill") == nullptr) {
        return;
    }
    BusyScope busy(*this);
    CompleteAndKill(id.index, complete);
}

// Seeks in playing time, without the delay but across loops: with duration 2 and 3 loops, 5
// seconds from the start raises OnStepComplete for loops 0 and 1 and lands halfway through loop 2.
void Tweens::Goto(TweenId id, double seconds, bool andPlay) {
    Slot* slot = FindControllable(id, "Goto");
    if (slot == nullptr) {
        return;
    }
    BusyScope busy(*this);
    if (!slot->target.IsAlive()) {
        KillRootOf(id.index);
        return;
    }
    slot->delayElapsed = slot->options.delay;
    slot->backwards = false;
    // Negative times and NaN become 0, and MoveTo clamps the upper end.
    if (!MoveTo(id.index, seconds > 0.0 ? seconds : 0.0)) {
        return;
    }
    // Comes after the move because Finish clears playing, and a tween sought to its end must stay
    // stopped.
    slot->playing = andPlay && !slot->complete;
}

// The caller must hold a BusyScope. Finish jumps straight to the end, so skipped loops raise no
// OnStepComplete; an endless tween ends with its current loop.
void Tweens::CompleteNow(std::uint32_t index) {
    Slot& slot = pool_[index];
    if (slot.complete) {
        return;
    }
    slot.delayElapsed = slot.options.delay;
    if (!slot.target.IsAlive()) {
        KillRootOf(index);
        return;
    }
    if (!slot.started && !Begin(index)) {
        return;
    }
    // OnStart has just run inside Begin and may have killed or completed the tween.
    if (slot.state == detail::SlotState::Alive && !slot.complete) {
        Finish(index);
    }
}

void Tweens::CompleteAndKill(std::uint32_t index, bool complete) {
    if (complete) {
        CompleteNow(index);
    }
    // Completing may have killed it already (auto-kill) or have made it rewind in OnComplete.
    if (pool_[index].state == detail::SlotState::Alive) {
        KillSlot(index);
    }
}

namespace {

// Punch, shake and blendable tweens are out because Begin overwrites their start value.
bool TakesStartValues(const detail::TweenSlot& slot) {
    const bool valueKind =
        slot.kind == detail::TweenKind::Value || slot.kind == detail::TweenKind::Transform;
    const bool plainShape = slot.shape == detail::TweenShape::Lerp ||
                            slot.shape == detail::TweenShape::Slerp ||
                            slot.shape == detail::TweenShape::Jump;
    return valueKind && plainShape && !slot.blendable;
}

bool IsShortestEuler(const detail::TweenSlot& slot) {
    return slot.kind == detail::TweenKind::Transform &&
           (slot.channel == TweenChannel::Rotation ||
            slot.channel == TweenChannel::LocalRotation) &&
           slot.rotateMode == RotateMode::Shortest;
}

}  // namespace

void Tweens::From(TweenId id, bool relative) {
    Slot* slot = FindConfigurable(id, "From");
    if (slot == nullptr) {
        return;
    }
    if (!TakesStartValues(*slot) || slot->shape == detail::TweenShape::Jump) {
        Log::Error("From() applies to value, move, rotation and scale tweens only");
        return;
    }
    if (slot->started) {
        Log::Error("From() must be set before the tween starts");
        return;
    }
    BusyScope busy(*this);
    TweenValue current;
    if (!ReadCurrent(id.index, current)) {
        return;
    }
    // The ends trade places: a value now at 10 with an input of 3 will run from 3 to 10.
    slot->end = current;
    slot->start = relative ? detail::Combine(*slot, current, slot->input) : slot->input;
    // Begin leaves a fixed end alone, so the short way round is chosen here, by adjusting the
    // start.
    if (IsShortestEuler(*slot)) {
        slot->start = detail::ShortestEulerEnd(current, slot->start);
    }
    slot->startFixed = true;
    slot->endFixed = true;
    // Written at once, so the object does not show its end value during a delay.
    WriteCurrent(id.index, slot->start);
}

void Tweens::SetStartValue(TweenId id, TweenValueType type, const TweenValue& value) {
    Slot* slot = FindConfigurable(id, "SetStartValue");
    if (slot == nullptr) {
        return;
    }
    if (!TakesStartValues(*slot) || slot->valueType != type) {
        Log::Error("SetStartValue: the value does not fit this tween");
        return;
    }
    if (slot->started) {
        Log::Error("SetStartValue must be set before the tween starts");
        return;
    }
    slot->start = value;
    slot->startFixed = true;
}

}  // namespace engine
