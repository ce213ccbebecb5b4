// Tween: a weak handle to one tween of the Tweens service (an index and a generation, like Ref).
// It owns nothing; once the tween is killed the handle reads dead and every operation on it does
// nothing, so game code may keep handles as long as it likes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/math/AnimationCurve.h"
#include "engine/tween/TweenDesc.h"
#include "engine/tween/TweenValue.h"

namespace engine {

class Object;
class Tweens;

namespace detail {
struct TweenSlot;
}

struct TweenId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 never names a live tween: a zeroed handle is dead

    friend bool operator==(TweenId, TweenId) = default;
};

// A routine can `co_await` a handle: it resumes once the tween has completed or been killed.
//
//     Tween t = Tweens::Instance().Move(transform, {0, 5, 0}, 1.0f)
//                   .SetEase(Ease::OutBack).SetDelay(0.5f).OnComplete([] { Log::Info("up"); });
//
// The setters return the handle for chaining. Setting a callback replaces that kind's callback
// (one of each kind per tween); an empty function removes it.
class Tween {
public:
    Tween() = default;

    // Alive: not killed (a completed tween with auto-kill off is still alive).
    bool IsActive() const;
    // Alive, not paused and not complete (also while waiting out its delay).
    bool IsPlaying() const;
    bool IsComplete() const;
    // Completed or killed: what a routine awaiting the tween waits for.
    bool IsDone() const;
    bool IsBackwards() const;
    // Seconds played since the delay: over all loops, or within the current loop.
    float Elapsed(bool includeLoops = true) const;
    // Seconds of one loop, or of all loops (infinity for endless loops).
    float Duration(bool includeLoops = true) const;
    float Delay() const;
    int CompletedLoops() const;

    // Options. Timing options (delay, loops) of a tween inside a sequence are fixed by then and
    // refused with a logged error.
    Tween Set(const TweenDesc& desc) const;
    Tween SetDelay(float seconds) const;
    Tween SetLoops(int loops, LoopType type = LoopType::Restart) const;
    Tween SetEase(Ease ease, const EaseParams& params = {}) const;
    Tween SetEase(AnimationCurve curve) const;
    Tween SetRelative(bool relative = true) const;
    Tween SetIgnoreTimeScale(bool ignore = true) const;
    Tween SetUpdate(UpdateType type) const;
    Tween SetAutoKill(bool autoKill) const;
    Tween SetId(int id) const;
    Tween SetId(std::string id) const;
    // Ties the tween to an object: it is killed (without completing) once the object dies.
    // Transform shortcuts target their transform already.
    Tween SetTarget(const Object& target) const;
    // Plays from the value given to the tween back to the current one; the given value is applied
    // at once. With `relative`, from the current value plus the given one.
    Tween From(bool relative = false) const;
    // Starts from `value` instead of the value found when the tween starts. The type must be the
    // tween's own (a logged error otherwise).
    template <TweenableValue T>
    Tween SetStartValue(T value) const {
        return SetStartValue(TweenValueTraits<T>::kType, TweenValueTraits<T>::Pack(value));
    }

    Tween OnStart(std::function<void()> callback) const;  // once, when the delay is over
    Tween OnUpdate(std::function<void()> callback) const;
    Tween OnStepComplete(std::function<void()> callback) const;  // at the end of every loop
    Tween OnComplete(std::function<void()> callback) const;
    Tween OnKill(std::function<void()> callback) const;

    // Control. A tween inside a sequence is played by its sequence: these are refused on it with
    // a logged error.
    void Play() const;  // resumes; a completed tween stays completed
    void Pause() const;
    void TogglePause() const;
    void PlayForward() const;
    void PlayBackwards() const;  // runs towards the start and pauses there
    void Restart(bool includeDelay = true) const;
    // Back to the start value, paused; with `includeDelay` the delay runs again on the next play.
    void Rewind(bool includeDelay = true) const;
    void Complete() const;  // jumps to the end and raises OnComplete
    void Kill(bool complete = false) const;
    // Jumps to `seconds` after the delay (over all loops); reaching the end completes the tween.
    void Goto(float seconds, bool andPlay = false) const;

    TweenId id() const { return id_; }
    friend bool operator==(const Tween&, const Tween&) = default;

protected:
    explicit Tween(TweenId id) : id_(id) {}

private:
    friend class Tweens;

    Tween SetStartValue(TweenValueType type, const TweenValue& value) const;
    // The live slot this handle names, for the length of one call; null when dead or when no
    // tween engine runs.
    detail::TweenSlot* Slot() const;
    detail::TweenSlot* ConfigurableSlot(const char* option) const;

    TweenId id_{};
};

}  // namespace engine
