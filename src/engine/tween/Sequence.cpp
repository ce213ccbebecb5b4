/*
 * Passes each building call on to the Tweens service under this handle's id; the timeline itself
 * is kept there. Without a service the calls do nothing, and they return the handle either way so
 * that chains go on. Append, Join and AppendCallback first look up the sequence's slot to work out
 * a start time, and add nothing when it is not found.
 */
#include "engine/tween/Sequence.h"

#include "engine/tween/Tweens.h"

namespace engine {

Sequence Sequence::Append(Tween tween) const {
    if (Tweens::HasInstance()) {
        Tweens& tweens = Tweens::Instance();
        if (const detail::TweenSlot* slot = tweens.Find(id())) {
            // The duration before the insertion is the start of the new entry: in a sequence 2 s
            // long, the tween starts at 2.
            tweens.Insert(id(), slot->duration, tween.id());
        }
    }
    return *this;
}

Sequence Sequence::Join(Tween tween) const {
    if (Tweens::HasInstance()) {
        Tweens& tweens = Tweens::Instance();
        if (const detail::TweenSlot* slot = tweens.Find(id())) {
            // Uses the last entry's start, not its end, so a tween joined to one appended at 2 s
            // also starts at 2 s.
            tweens.Insert(id(), slot->links.lastEntryStart, tween.id());
        }
    }
    return *this;
}

Sequence Sequence::Insert(float atSeconds, Tween tween) const {
    if (Tweens::HasInstance()) {
        Tweens::Instance().Insert(id(), atSeconds, tween.id());
    }
    return *this;
}

Sequence Sequence::AppendInterval(float seconds) const {
    if (Tweens::HasInstance()) {
        Tweens::Instance().AppendInterval(id(), seconds);
    }
    return *this;
}

Sequence Sequence::PrependInterval(float seconds) const {
    if (Tweens::HasInstance()) {
        Tweens::Instance().PrependInterval(id(), seconds);
    }
    return *this;
}

Sequence Sequence::AppendCallback(std::function<void()> callback) const {
    if (Tweens::HasInstance()) {
        Tweens& tweens = Tweens::Instance();
        if (const detail::TweenSlot* slot = tweens.Find(id())) {
            // The time is fixed at this call, so the callback marks the end as it stands now.
            tweens.InsertCallback(id(), slot->duration, std::move(callback));
        }
    }
    return *this;
}

Sequence Sequence::InsertCallback(float atSeconds, std::function<void()> callback) const {
    if (Tweens::HasInstance()) {
        Tweens::Instance().InsertCallback(id(), atSeconds, std::move(callback));
    }
    return *this;
}

}  // namespace engine
