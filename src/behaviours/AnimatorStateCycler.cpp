/*
 * Start finds the Animator and launches one endless routine, Cycle, which picks a random entry and
 * then steps through the list in order.
 */
#include "behaviours/AnimatorStateCycler.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Random.h"

namespace Velk {

void AnimatorStateCycler::Start() {
    _animator = gameObject().GetComponentInChildren<engine::Animator>();
    if (!_animator || states.empty()) {
        engine::Log::Error("AnimatorStateCycler on '{}' needs an Animator below it and states",
                           gameObject().name());
        // Cycle indexes the list and takes a remainder by its size, so it must not start on an
        // empty one.
        return;
    }
    StartRoutine(Cycle());
}

engine::Routine AnimatorStateCycler::Cycle() {
    engine::Random& random = engine::Random::Instance();
    std::size_t next = static_cast<std::size_t>(random.Range(0, static_cast<int>(states.size())));
    _animator->Play(states[next], 0, random.Range(0.0f, 1.0f));
    // The first change comes after a random part of the interval, the later ones on the beat.
    co_await engine::WaitForSeconds{random.Range(0.0f, std::max(interval, 0.0f))};
    while (true) {
        // Wraps at the end: with three states, index 2 is followed by 0.
        next = (next + 1) % states.size();
        if (engine::Animator* animator = _animator.Get()) {
            animator->CrossFadeInFixedTime(states[next], crossFadeSeconds);
        }
        // The 0.02 floor keeps a zero or negative interval from asking for no wait at all.
        co_await engine::WaitForSeconds{std::max(interval, 0.02f)};
    }
}

}  // namespace Velk
