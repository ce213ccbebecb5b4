// Sequence: a weak handle to a tween that plays other tweens on one timeline. Tweens added to it
// belong to it from then on: it plays them, and killing it kills them.
#pragma once

#include <functional>

#include "engine/tween/Tween.h"

namespace engine {

// A sequence is built before it first runs (additions to a running or nested sequence are
// refused with a logged error), and a tween can join only before it has run and while it is in no
// other sequence.
//
//     Sequence s = tweens.CreateSequence();
//     s.Append(tweens.Move(t, a, 1)).Join(tweens.Scale(t, 2.0f, 1)).AppendInterval(0.5f)
//         .AppendCallback([] { Log::Info("halfway"); }).Append(tweens.Move(t, b, 1));
//     s.SetLoops(2, LoopType::Yoyo);
//
// Callbacks placed in a sequence run when its play head passes them going forwards. Sequences
// loop with Restart or Yoyo; Incremental plays like Restart.
class Sequence : public Tween {
public:
    Sequence() = default;

    // At the current end of the sequence.
    Sequence Append(Tween tween) const;
    // At the same time as the entry added last (or at 0 when there is none).
    Sequence Join(Tween tween) const;
    Sequence Insert(float atSeconds, Tween tween) const;
    Sequence AppendInterval(float seconds) const;
    // Moves everything already in the sequence `seconds` later.
    Sequence PrependInterval(float seconds) const;
    Sequence AppendCallback(std::function<void()> callback) const;
    Sequence InsertCallback(float atSeconds, std::function<void()> callback) const;

private:
    friend class Tweens;
    explicit Sequence(TweenId id) : Tween(id) {}
};

}  // namespace engine
