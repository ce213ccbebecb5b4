// Stepping: moving a tween's play head, applying its value, raising its callbacks, and killing
// and recycling tweens. Every path here runs inside a BusyScope, so no slot is recycled while
// this code holds it; after each callback the slot is checked again, because the callback may
// have killed or moved its own tween.
#include <algorithm>
#include <exception>

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenEvaluate.h"
#include "engine/tween/TweenTiming.h"
#include "engine/tween/Tweens.h"

namespace engine {
namespace {

// The transform a transform tween writes to, or null once it, or a different target of the
// tween, has died.
Transform* LiveTransform(const detail::TweenSlot& slot) {
    Transform* transform = slot.transform.Get();
    if (transform == nullptr || transform->gameObject().IsDestroying()) {
        return nullptr;
    }
    if (!slot.target.Is(*transform) && !slot.target.IsAlive()) {
        return nullptr;
    }
    return transform;
}

}  // namespace

using detail::kNoSlot;
using detail::kTimeMargin;
using detail::SlotState;
using detail::TweenEvent;
using detail::TweenKind;

void Tweens::RunPass(UpdateType type, float deltaTime, float unscaledDeltaTime) {
    if (!passUsed_[static_cast<std::size_t>(type)]) {
        return;
    }
    if (inPass_) {
        Log::Error("tweens cannot be advanced from inside a tween callback; ignored");
        return;
    }
    {
        // Cleared on the way out whatever happens, or every later pass would be refused.
        struct PassFlag {
            explicit PassFlag(bool& target) : flag(target) { flag = true; }
            ~PassFlag() { flag = false; }
            bool& flag;
        } inPass(inPass_);
        BusyScope busy(*this);
        // Tweens made during the pass get their first step in the next one.
        const std::size_t count = active_.size();
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint32_t index = active_[i];
            const Slot& slot = pool_[index];
            if (slot.state == SlotState::Alive && !slot.nested && slot.options.updateType == type) {
                Advance(index, slot.options.ignoreTimeScale ? unscaledDeltaTime : deltaTime);
            }
        }
    }
    Reclaim();
}

void Tweens::Advance(std::uint32_t index, double seconds) {
    Slot& slot = pool_[index];
    // Paused tweens die with their targets too, so that their kill callbacks come in time.
    if (!slot.target.IsAlive()) {
        KillRootOf(index);
        return;
    }
    if (!slot.playing) {
        return;
    }
    if (slot.backwards) {
        if (!slot.started) {
            slot.playing = false;
        } else if (slot.duration <= 0.0) {
            // No time to run back through: back at the start at once.
            if (RewindSlot(index)) {
                slot.playing = false;
            }
        } else if (MoveTo(index, slot.position - seconds) && slot.position <= 0.0 &&
                   slot.backwards) {
            slot.playing = false;
        }
        return;
    }
    if (slot.complete) {
        return;
    }
    double step = seconds;
    const auto delay = static_cast<double>(slot.options.delay);
    if (slot.delayElapsed < delay) {
        slot.delayElapsed += step;
        if (slot.delayElapsed < delay - kTimeMargin) {
            return;
        }
        // The part of the step beyond the delay already counts as playing time.
        step = std::max(0.0, slot.delayElapsed - delay);
        slot.delayElapsed = delay;
    }
    MoveTo(index, slot.position + step);
}

bool Tweens::MoveTo(std::uint32_t index, double position) {
    Slot& slot = pool_[index];
    const std::uint32_t generation = slot.generation;
    if (!slot.started) {
        const std::uint32_t beforeStart = slot.moveSerial;
        if (!Begin(index)) {
            return false;
        }
        if (slot.moveSerial != beforeStart) {
            return true;  // OnStart moved the tween itself
        }
    }
    const std::uint32_t serial = ++slot.moveSerial;
    if (slot.duration <= 0.0) {
        if (!detail::IsEndless(slot)) {
            return Finish(index);
        }
        // An endless tween of no length ends a loop at every step.
        if (!ApplyAt(index, 0, 1.0) || !Raise(index, TweenEvent::Update)) {
            return false;
        }
        return !IsCurrentMove(index, generation, serial) || Raise(index, TweenEvent::StepComplete);
    }
    const double total = detail::TotalDuration(slot);
    const double target = std::clamp(position, 0.0, total);
    const bool endless = detail::IsEndless(slot);
    // Loop arithmetic costs divisions: single-loop tweens, the common case, skip it.
    std::int64_t loop = 0;
    if (endless || slot.options.loops > 1) {
        loop = detail::LoopsDone(slot, target);
        if (target > slot.position) {
            for (std::int64_t ended = detail::LoopsDone(slot, slot.position); ended < loop;
                 ++ended) {
                if (!endless && ended + 1 >= slot.options.loops) {
                    break;  // the last loop ends in Finish
                }
                slot.position = static_cast<double>(ended + 1) * slot.duration;
                if (!EndLoop(index, ended)) {
                    return false;
                }
                if (!IsCurrentMove(index, generation, serial)) {
                    return true;
                }
            }
        }
        if (!endless) {
            loop = std::min(loop, static_cast<std::int64_t>(slot.options.loops) - 1);
        }
    }
    slot.position = target;
    if (!endless && target >= total - kTimeMargin) {
        return Finish(index);
    }
    slot.complete = false;
    const double fraction =
        std::clamp((target - static_cast<double>(loop) * slot.duration) / slot.duration, 0.0, 1.0);
    if (!ApplyAt(index, loop, fraction)) {
        return false;
    }
    return !IsCurrentMove(index, generation, serial) || Raise(index, TweenEvent::Update);
}

bool Tweens::Begin(std::uint32_t index) {
    Slot& slot = pool_[index];
    slot.started = true;
    if (slot.kind == TweenKind::Value || slot.kind == TweenKind::Transform) {
        TweenValue current;
        if (!ReadCurrent(index, current)) {
            return false;
        }
        if (slot.blendable) {
            // A blendable tween only adds its own change: it runs from nothing to its offset.
            slot.start = {};
            slot.end = slot.input;
            slot.applied = {};
        } else if (slot.shape == detail::TweenShape::Punch ||
                   slot.shape == detail::TweenShape::Shake) {
            slot.start = current;
        } else {
            if (!slot.startFixed) {
                slot.start = current;
            }
            if (!slot.endFixed) {
                slot.end = slot.options.relative ? detail::Combine(slot, slot.start, slot.input)
                                                 : slot.input;
                const bool euler = slot.kind == TweenKind::Transform &&
                                   (slot.channel == TweenChannel::Rotation ||
                                    slot.channel == TweenChannel::LocalRotation);
                if (euler && slot.rotateMode == RotateMode::Shortest && !slot.options.relative) {
                    slot.end = detail::ShortestEulerEnd(slot.start, slot.end);
                }
            }
        }
    }
    return Raise(index, TweenEvent::Start);
}

bool Tweens::EndLoop(std::uint32_t index, std::int64_t loop) {
    const Slot& slot = pool_[index];
    const std::uint32_t generation = slot.generation;
    const std::uint32_t serial = slot.moveSerial;
    if (!ApplyAt(index, loop, 1.0) || !Raise(index, TweenEvent::StepComplete)) {
        return false;
    }
    if (!IsCurrentMove(index, generation, serial)) {
        return true;
    }
    // A sequence that starts over puts its tweens back first, so that each plays again.
    if (slot.kind == TweenKind::Sequence && slot.options.loopType != LoopType::Yoyo) {
        return ResetChildren(index);
    }
    return true;
}

bool Tweens::Finish(std::uint32_t index) {
    Slot& slot = pool_[index];
    const std::uint32_t generation = slot.generation;
    const std::uint32_t serial = ++slot.moveSerial;
    const std::int64_t loop =
        detail::IsEndless(slot) ? (slot.duration > 0.0 ? detail::LoopsDone(slot, slot.position) : 0)
                                : std::max(slot.options.loops, 1) - 1;
    slot.position = slot.duration * static_cast<double>(loop + 1);
    slot.complete = true;
    slot.backwards = false;
    const bool topLevel = !slot.nested;
    if (topLevel) {
        slot.playing = false;
    }
    if (!ApplyAt(index, loop, 1.0)) {
        return false;
    }
    for (const TweenEvent event :
         {TweenEvent::Update, TweenEvent::StepComplete, TweenEvent::Complete}) {
        if (!Raise(index, event)) {
            return false;
        }
        if (!IsCurrentMove(index, generation, serial)) {
            return true;
        }
    }
    if (topLevel && slot.options.autoKill) {
        KillSlot(index);
        return false;
    }
    return true;
}

bool Tweens::ApplyAt(std::uint32_t index, std::int64_t loop, double fraction) {
    const Slot& slot = pool_[index];
    const bool mirrored = slot.options.loopType == LoopType::Yoyo && loop % 2 == 1;
    const double f = mirrored ? 1.0 - fraction : fraction;
    switch (slot.kind) {
        case TweenKind::Callback:
            return true;
        case TweenKind::Sequence:
            return SeekChildren(index, detail::EaseOf(slot, static_cast<float>(f)) * slot.duration);
        case TweenKind::Value:
        case TweenKind::Transform:
            break;
    }
    const auto linear = static_cast<float>(f);
    const TweenValue value = detail::Evaluate(slot, loop, linear, detail::EaseOf(slot, linear));
    return WriteCurrent(index, value);
}

bool Tweens::RewindSlot(std::uint32_t index) {
    Slot& slot = pool_[index];
    ++slot.moveSerial;
    slot.position = 0.0;
    slot.complete = false;
    if (slot.kind == TweenKind::Sequence) {
        return ResetChildren(index);
    }
    return ApplyAt(index, 0, 0.0);
}

// The transform a transform tween acts on, or null for a value tween; false (and the tween killed)
// when its target is dead, so nothing reads from or writes to a dead object.
bool Tweens::LiveTargetOf(std::uint32_t index, Transform*& transform) {
    Slot& slot = pool_[index];
    const bool ofTransform = slot.kind == TweenKind::Transform;
    transform = ofTransform ? LiveTransform(slot) : nullptr;
    if (ofTransform ? transform == nullptr : !slot.target.IsAlive()) {
        KillRootOf(index);
        return false;
    }
    return true;
}

// Runs the caller's getter or setter; one that throws kills its tween, which cannot be applied.
template <class Access>
bool Tweens::GuardAccess(std::uint32_t index, const char* what, Access&& access) {
    try {
        access();
    } catch (const std::exception& error) {
        Log::Error("a tween's {} failed ({}); the tween is killed", what, error.what());
        KillRootOf(index);
        return false;
    } catch (...) {
        Log::Error("a tween's {} failed; the tween is killed", what);
        KillRootOf(index);
        return false;
    }
    return true;
}

bool Tweens::ReadCurrent(std::uint32_t index, TweenValue& value) {
    Transform* transform = nullptr;
    if (!LiveTargetOf(index, transform)) {
        return false;
    }
    const Slot& slot = pool_[index];
    return GuardAccess(index, "getter", [&] {
        value = transform != nullptr ? ReadChannel(*transform, slot.channel)
                                     : detail::ReadValue(slot.access);
    });
}

bool Tweens::WriteCurrent(std::uint32_t index, const TweenValue& value) {
    Transform* transform = nullptr;
    if (!LiveTargetOf(index, transform)) {
        return false;
    }
    Slot& slot = pool_[index];
    const std::uint32_t generation = slot.generation;
    const bool written = GuardAccess(index, "setter", [&] {
        if (transform == nullptr) {
            detail::WriteValue(slot.access, value);
        } else if (slot.blendable) {
            AddToChannel(*transform, slot.channel, slot.applied, value);
            slot.applied = value;
        } else {
            WriteChannel(*transform, slot.channel, value);
        }
    });
    if (!written) {
        return false;
    }
    // A setter is the caller's code too, and may have killed its own tween.
    return slot.state == SlotState::Alive && slot.generation == generation;
}

bool Tweens::Raise(std::uint32_t index, TweenEvent event) {
    static constexpr const char* kNames[] = {"OnStart", "OnUpdate", "OnStepComplete", "OnComplete",
                                             "OnKill"};
    Slot& slot = pool_[index];
    const std::uint32_t generation = slot.generation;
    const std::uint8_t bit = detail::EventBit(event);
    if ((slot.callbackMask & bit) != 0) {
        std::function<void()>& stored = slot.callbacks[static_cast<std::size_t>(event)];
        // Run from a local: the callback may replace itself, which must not destroy it mid-call.
        std::function<void()> running = std::move(stored);
        stored = nullptr;
        try {
            running();
        } catch (const std::exception& error) {
            Log::Error("exception in a tween's {} callback: {}", kNames[static_cast<int>(event)],
                       error.what());
        } catch (...) {
            Log::Error("unknown exception in a tween's {} callback",
                       kNames[static_cast<int>(event)]);
        }
        // Back in place unless the callback replaced or removed itself.
        if (slot.generation == generation && (slot.callbackMask & bit) != 0 && !stored) {
            stored = std::move(running);
        }
    }
    return slot.state == SlotState::Alive && slot.generation == generation;
}

bool Tweens::IsCurrentMove(std::uint32_t index, std::uint32_t generation,
                           std::uint32_t serial) const {
    const Slot& slot = pool_[index];
    return slot.state == SlotState::Alive && slot.generation == generation &&
           slot.moveSerial == serial;
}

void Tweens::KillSlot(std::uint32_t index) {
    if (pool_[index].state != SlotState::Alive) {
        return;
    }
    pool_.MarkKilled(index);
    killed_.push_back(index);
    for (std::uint32_t child = pool_[index].links.firstChild; child != kNoSlot;
         child = pool_[child].links.nextSibling) {
        KillSlot(child);
    }
    Raise(index, TweenEvent::Kill);
}

std::uint32_t Tweens::RootOf(std::uint32_t index) const {
    while (pool_[index].links.parent != kNoSlot) {
        index = pool_[index].links.parent;
    }
    return index;
}

void Tweens::KillRootOf(std::uint32_t index) {
    KillSlot(RootOf(index));
}

void Tweens::Reclaim() {
    if (busy_ > 0 || (killed_.empty() && !nestedInList_)) {
        return;
    }
    std::erase_if(active_, [this](std::uint32_t index) {
        const Slot& slot = pool_[index];
        return slot.state != SlotState::Alive || slot.nested;
    });
    nestedInList_ = false;
    // Clearing a slot destroys its callbacks, whose captures may call back in: work on a copy
    // of the list, and keep anything they kill for the next round.
    BusyScope busy(*this);
    std::swap(killed_, reclaiming_);
    for (const std::uint32_t index : reclaiming_) {
        pool_.Release(index);
    }
    reclaiming_.clear();
}

}  // namespace engine
