// Sequences: building their timeline, and seeking their tweens as the sequence's play head moves.
#include <algorithm>

#include "engine/base/Log.h"
#include "engine/tween/TweenTiming.h"
#include "engine/tween/Tweens.h"

namespace engine {

using detail::kNoSlot;
using detail::kTimeMargin;
using detail::SlotState;

// Both refusals protect figures already worked out: a parent took a nested sequence's span when it
// was inserted, and a started sequence is being sought along its timeline.
Tweens::Slot* Tweens::FindBuildableSequence(TweenId sequence, const char* operation) {
    Slot* slot = Find(sequence);
    if (slot == nullptr) {
        return nullptr;
    }
    if (slot->nested) {
        Log::Error("{}: a sequence inside another sequence cannot change", operation);
        return nullptr;
    }
    if (slot->started) {
        Log::Error("{}: a sequence cannot change once it has started", operation);
        return nullptr;
    }
    return slot;
}

void Tweens::Insert(TweenId sequence, double at, TweenId child) {
    Slot* parent = FindBuildableSequence(sequence, "Insert");
    if (parent == nullptr) {
        return;
    }
    Slot* slot = Find(child);
    if (slot == nullptr) {
        Log::Error("a dead tween cannot be added to a sequence");
        return;
    }
    // Longer cycles cannot form: a sequence already inside the child is nested, and was refused
    // above.
    if (slot == parent) {
        Log::Error("a sequence cannot contain itself");
        return;
    }
    if (slot->nested) {
        Log::Error("the tween is in a sequence already");
        return;
    }
    if (slot->started || slot->delayElapsed > 0.0) {
        Log::Error("a tween that has already run cannot be added to a sequence");
        return;
    }
    // An endless child would give the parent no finite length.
    if (detail::IsEndless(*slot)) {
        Log::Error("endless loops cannot play inside a sequence; the tween plays once");
        slot->options.loops = 1;
    }
    // It leaves the stepping list when the list is next compacted: a pass may be walking it now.
    nestedInList_ = true;
    const double start = std::max(at, 0.0);
    slot->links.parent = sequence.index;
    slot->nested = true;
    slot->links.startInParent = start;
    // Siblings are linked in the order they were inserted, whatever their start times, and
    // SeekChildren walks that order.
    slot->links.previousSibling = parent->links.lastChild;
    if (parent->links.lastChild != kNoSlot) {
        pool_[parent->links.lastChild].links.nextSibling = child.index;
    } else {
        parent->links.firstChild = child.index;
    }
    parent->links.lastChild = child.index;
    parent->links.lastEntryStart = start;
    // The length only grows: in a sequence of 3, a child spanning 1 leaves it at 3 when put at 1,
    // and makes it 3.5 when put at 2.5.
    parent->duration = std::max(parent->duration, start + detail::Span(*slot));
}

void Tweens::AppendInterval(TweenId sequence, double seconds) {
    if (Slot* slot = FindBuildableSequence(sequence, "AppendInterval")) {
        slot->duration += std::max(seconds, 0.0);
    }
}

// Moves everything later: entries at 0 and 1 shifted by 0.5 go to 0.5 and 1.5, and the length
// grows by 0.5. lastEntryStart moves too, so it still matches the last child.
void Tweens::PrependInterval(TweenId sequence, double seconds) {
    Slot* slot = FindBuildableSequence(sequence, "PrependInterval");
    if (slot == nullptr) {
        return;
    }
    const double shift = std::max(seconds, 0.0);
    for (std::uint32_t child = slot->links.firstChild; child != kNoSlot;
         child = pool_[child].links.nextSibling) {
        pool_[child].links.startInParent += shift;
    }
    slot->links.lastEntryStart += shift;
    slot->duration += shift;
}

void Tweens::InsertCallback(TweenId sequence, double at, std::function<void()> callback) {
    // Checked before the tween is made, or a refused insertion would leave a loose callback tween
    // that fires by itself.
    if (FindBuildableSequence(sequence, "InsertCallback") == nullptr) {
        return;
    }
    const std::uint32_t index = NewSlot(detail::TweenKind::Callback, 0.0f);
    detail::SetCallback(pool_[index], detail::TweenEvent::Complete, std::move(callback));
    Insert(sequence, at, IdOf(index));
}

bool Tweens::SeekChildren(std::uint32_t sequence, double time) {
    Slot& slot = pool_[sequence];
    const std::uint32_t generation = slot.generation;
    const std::uint32_t serial = slot.moveSerial;
    // Forwards, earlier tweens go first; backwards, later ones, so that when several tweens of
    // one property are passed, the value nearest the play head is the one that stays.
    const bool forward = time >= slot.links.cursor;
    slot.links.cursor = time;
    std::uint32_t child = forward ? slot.links.firstChild : slot.links.lastChild;
    while (child != kNoSlot) {
        const detail::SequenceLinks& links = pool_[child].links;
        const std::uint32_t next = forward ? links.nextSibling : links.previousSibling;
        if (!SeekChild(child, time - links.startInParent)) {
            return false;
        }
        // A child's callback may have moved the sequence itself; that newer move has already
        // placed the children, so this walk stops and reports only whether the sequence lives.
        if (!IsCurrentMove(sequence, generation, serial)) {
            return slot.state == SlotState::Alive && slot.generation == generation;
        }
        child = next;
    }
    return true;
}

bool Tweens::SeekChild(std::uint32_t child, double timeInParent) {
    const Slot& slot = pool_[child];
    // The child's delay is part of its place in the timeline: put at 1 with a delay of 0.5, it
    // starts at 1.5.
    const double time = timeInParent - static_cast<double>(slot.options.delay);
    if (time < -kTimeMargin) {
        // Not reached (or no longer): back at its start if it had begun.
        if (slot.started && (slot.position > 0.0 || slot.complete)) {
            return RewindSlot(child);
        }
        return true;
    }
    const double target = std::clamp(time, 0.0, detail::TotalDuration(slot));
    // A child resting at its end without being complete still goes to MoveTo. That is how a
    // callback, with position and length both 0, fires again after ResetChildren cleared its
    // complete flag.
    const bool unchanged = slot.started && target == slot.position &&
                           (slot.complete || target < detail::TotalDuration(slot));
    if (unchanged) {
        return true;
    }
    if (!slot.target.IsAlive()) {
        KillRootOf(child);
        return false;
    }
    return MoveTo(child, target);
}

// Runs from last to first, so when several children drive one property, the start value of the
// first is written last and stays.
bool Tweens::ResetChildren(std::uint32_t sequence) {
    Slot& slot = pool_[sequence];
    // The play head is back at 0, so the next seek runs forwards.
    slot.links.cursor = 0.0;
    for (std::uint32_t child = slot.links.lastChild; child != kNoSlot;) {
        const std::uint32_t previous = pool_[child].links.previousSibling;
        const Slot& entry = pool_[child];
        if (entry.started && (entry.position > 0.0 || entry.complete) && !RewindSlot(child)) {
            return false;
        }
        child = previous;
    }
    return slot.state == SlotState::Alive;
}

}  // namespace engine
