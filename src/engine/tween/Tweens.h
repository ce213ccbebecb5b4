// The tween engine service: owns every tween in a pool and advances them once per frame. The
// application (or a test) owns it and attaches it to the frame; game code holds weak Tween
// handles. Tweens still alive when it is destroyed die silently.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/base/Service.h"
#include "engine/scene/Event.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenDesc.h"
#include "engine/tween/TweenPool.h"

namespace engine {

class SceneManager;
class Time;
class Transform;

// Timing: a tween made before the Tweens stage of a frame (in Update, in a routine) has its first
// step in that frame; one made during the stage (in a tween callback) has its first step in the
// next frame, so nothing is stepped twice or half-way. The start value is read when the delay is
// over. Stepping is deterministic: tweens step in the order they were made, and shakes draw their
// randomness from engine::Random when they are made.
//
// Targets: tweens of a transform, or given a target, are killed without completing once that
// object dies (or is being destroyed); nothing is ever written to it after that.
//
// Callbacks may create, kill or complete any tweens, their own included; an exception escaping a
// callback is logged and the tween goes on. An exception from a getter or setter kills its tween
// (logged), since the tween cannot be applied.
class Tweens : public Service<Tweens> {
public:
    static constexpr const char* kServiceName = "Tweens";

    explicit Tweens(Time& time);
    // No callback runs while the engine is being taken down.
    ~Tweens();

    // Hooks the passes into the frame: Normal at the Tweens stage, Late at the Cameras stage,
    // Fixed at every physics step. Attaching again moves the hooks.
    void Attach(SceneManager& scenes);
    void Detach();
    // Advances the tweens whose update type is Manual.
    void ManualUpdate(float deltaTime, float unscaledDeltaTime);

    // A plain value through a getter and setter. T is taken from `end` (pass 1.0f for a float).
    template <TweenableValue T>
    Tween To(std::type_identity_t<std::function<T()>> getter,
             std::type_identity_t<std::function<void(T)>> setter, T end, float duration) {
        return MakeValueTween(
            detail::ValueAccess(detail::ValueAccessor<T>{std::move(getter), std::move(setter)}),
            TweenValueTraits<T>::kType, TweenValueTraits<T>::Pack(end), duration);
    }

    Tween Move(Transform& transform, Vector3 end, float duration);
    Tween LocalMove(Transform& transform, Vector3 end, float duration);
    Tween MoveX(Transform& transform, float end, float duration);
    Tween MoveY(Transform& transform, float end, float duration);
    Tween MoveZ(Transform& transform, float end, float duration);
    Tween LocalMoveX(Transform& transform, float end, float duration);
    Tween LocalMoveY(Transform& transform, float end, float duration);
    Tween LocalMoveZ(Transform& transform, float end, float duration);
    // To Euler angles in degrees.
    Tween Rotate(Transform& transform, Vector3 endEuler, float duration,
                 RotateMode mode = RotateMode::Shortest);
    Tween LocalRotate(Transform& transform, Vector3 endEuler, float duration,
                      RotateMode mode = RotateMode::Shortest);
    // Along the shortest arc; relative means end = start * value (a turn in the object's frame).
    Tween RotateQuaternion(Transform& transform, Quaternion end, float duration);
    Tween LocalRotateQuaternion(Transform& transform, Quaternion end, float duration);
    Tween Scale(Transform& transform, Vector3 end, float duration);
    Tween Scale(Transform& transform, float uniformEnd, float duration);

    // Moves that add up: every blendable tween on one transform adds its own change, so several
    // can run at once. Always relative (`by`); rotations turn about world axes, or local ones.
    Tween BlendableMoveBy(Transform& transform, Vector3 by, float duration);
    Tween BlendableLocalMoveBy(Transform& transform, Vector3 by, float duration);
    Tween BlendableRotateBy(Transform& transform, Vector3 byEuler, float duration);
    Tween BlendableLocalRotateBy(Transform& transform, Vector3 byEuler, float duration);
    Tween BlendableScaleBy(Transform& transform, Vector3 by, float duration);

    // Travels to `end` (eased) while making `jumps` hops of height `power` on the Y axis (hops
    // take equal time, whatever the ease). Relative means end = start + value.
    Tween Jump(Transform& transform, Vector3 end, float power, int jumps, float duration);
    Tween LocalJump(Transform& transform, Vector3 end, float power, int jumps, float duration);

    // Vibrations around the start value that end exactly at it. Positions are local positions,
    // rotations Euler degrees on the local rotation, scales local scales.
    Tween PunchPosition(Transform& transform, Vector3 strength, float duration,
                        const PunchDesc& desc = {});
    Tween PunchRotation(Transform& transform, Vector3 strength, float duration,
                        const PunchDesc& desc = {});
    Tween PunchScale(Transform& transform, Vector3 strength, float duration,
                     const PunchDesc& desc = {});
    Tween ShakePosition(Transform& transform, Vector3 strength, float duration,
                        const ShakeDesc& desc = {});
    Tween ShakeRotation(Transform& transform, Vector3 strength, float duration,
                        const ShakeDesc& desc = {});
    Tween ShakeScale(Transform& transform, Vector3 strength, float duration,
                     const ShakeDesc& desc = {});

    Sequence CreateSequence();

    // Calls `callback` once after `seconds`; real time by default, as the game's delayed calls
    // are meant to ignore slow motion and pauses. The callback is the tween's OnComplete.
    Tween DelayedCall(float seconds, std::function<void()> callback, bool ignoreTimeScale = true);

    // These return how many tweens they killed. A sequence counts as one tween: it is killed when
    // it or any tween inside it matches, since it cannot play on with a hole in it. A target is
    // matched as given: the transform shortcuts target the Transform, not its GameObject.
    int Kill(const Object& target, bool complete = false);
    int KillById(int id, bool complete = false);
    int KillById(std::string_view id, bool complete = false);
    int KillAll(bool complete = false);

    // A live, uncompleted tween (or a sequence holding one) acts on the target.
    bool IsTweening(const Object& target) const;
    // Top-level tweens and sequences that are alive, not paused and not complete.
    int PlayingCount() const;
    // Top-level tweens and sequences that are alive.
    int ActiveCount() const;
    // Slots the pool holds; grows only when more tweens are alive at once than ever before.
    std::size_t Capacity() const { return pool_.Capacity(); }
    void Reserve(std::size_t tweens);

private:
    friend class Tween;
    friend class Sequence;
    using Slot = detail::TweenSlot;

    // Keeps slots from being recycled while tween code is on the stack; the outermost scope
    // recycles what was killed meanwhile.
    class BusyScope {
    public:
        explicit BusyScope(Tweens& tweens) : tweens_(tweens) { ++tweens_.busy_; }
        ~BusyScope();
        BusyScope(const BusyScope&) = delete;
        BusyScope& operator=(const BusyScope&) = delete;

    private:
        Tweens& tweens_;
    };

    Slot* Find(TweenId id) { return pool_.Find(id.index, id.generation); }
    const Slot* Find(TweenId id) const { return pool_.Find(id.index, id.generation); }
    // Top-level tweens are controlled through their handles; nested ones only by their sequence.
    Slot* FindControllable(TweenId id, const char* operation);
    Slot* FindConfigurable(TweenId id, const char* option);

    // Creation (TweensCreate.cpp).
    std::uint32_t NewSlot(detail::TweenKind kind, float duration);
    TweenId IdOf(std::uint32_t index) const;
    Tween MakeValueTween(detail::ValueAccess access, TweenValueType type, const TweenValue& end,
                         float duration);
    Tween MakeTransformTween(Transform& transform, TweenChannel channel, detail::TweenShape shape,
                             const TweenValue& input, float duration);
    Tween MakeBlendable(Transform& transform, TweenChannel channel, Vector3 by, float duration);
    Tween MakeJump(Transform& transform, TweenChannel channel, Vector3 end, float power, int jumps,
                   float duration);
    Tween MakePunch(Transform& transform, TweenChannel channel, Vector3 strength, float duration,
                    const PunchDesc& desc);
    Tween MakeShake(Transform& transform, TweenChannel channel, Vector3 strength, float duration,
                    const ShakeDesc& desc);

    // Handle operations (TweensControl.cpp).
    void Play(TweenId id, bool forward, bool keepDirection);
    void Pause(TweenId id);
    void TogglePause(TweenId id);
    void Restart(TweenId id, bool includeDelay);
    void Rewind(TweenId id, bool includeDelay);
    void Complete(TweenId id);
    void Kill(TweenId id, bool complete);
    void Goto(TweenId id, double seconds, bool andPlay);
    void From(TweenId id, bool relative);
    void SetStartValue(TweenId id, TweenValueType type, const TweenValue& value);
    void CompleteNow(std::uint32_t index);
    void CompleteAndKill(std::uint32_t index, bool complete);
    void UsePass(UpdateType type);

    // Stepping (TweensStep.cpp). The bool results are false once the tween has died on the way.
    void RunPass(UpdateType type, float deltaTime, float unscaledDeltaTime);
    void Advance(std::uint32_t index, double seconds);
    // Moves the play head to `position` (seconds after the delay, over all loops), applying the
    // value and raising the callbacks on the way; reaching the end completes the tween. Callers
    // have checked that the target lives.
    bool MoveTo(std::uint32_t index, double position);
    bool Begin(std::uint32_t index);
    bool EndLoop(std::uint32_t index, std::int64_t loop);
    bool Finish(std::uint32_t index);
    // Applies the value at `fraction` of loop `loop` (yoyo mirroring is done here).
    bool ApplyAt(std::uint32_t index, std::int64_t loop, double fraction);
    bool RewindSlot(std::uint32_t index);
    bool LiveTargetOf(std::uint32_t index, Transform*& transform);
    template <class Access>
    bool GuardAccess(std::uint32_t index, const char* what, Access&& access);
    bool ReadCurrent(std::uint32_t index, TweenValue& value);
    bool WriteCurrent(std::uint32_t index, const TweenValue& value);
    bool Raise(std::uint32_t index, detail::TweenEvent event);
    bool IsCurrentMove(std::uint32_t index, std::uint32_t generation, std::uint32_t serial) const;
    void KillSlot(std::uint32_t index);
    // A target died or a getter failed: the whole top-level tween goes, without completing.
    void KillRootOf(std::uint32_t index);
    std::uint32_t RootOf(std::uint32_t index) const;
    void Reclaim();

    // Sequences (TweensSequence.cpp).
    Slot* FindBuildableSequence(TweenId sequence, const char* operation);
    void Insert(TweenId sequence, double at, TweenId child);
    void AppendInterval(TweenId sequence, double seconds);
    void PrependInterval(TweenId sequence, double seconds);
    void InsertCallback(TweenId sequence, double at, std::function<void()> callback);
    bool SeekChildren(std::uint32_t sequence, double time);
    bool SeekChild(std::uint32_t child, double timeInParent);
    bool ResetChildren(std::uint32_t sequence);

    // Global kills and queries (Tweens.cpp).
    bool Matches(const Slot& slot, const std::function<bool(const Slot&)>& predicate) const;
    int KillMatching(const std::function<bool(const Slot&)>& predicate, bool complete);

    Time& time_;
    detail::TweenPool pool_;
    // Tweens in the order they were made: the stepping order. Killed tweens and tweens that
    // joined a sequence stay listed (and are skipped) until the list is compacted.
    std::vector<std::uint32_t> active_;
    bool nestedInList_ = false;
    // Killed slots wait here until no tween code runs, then return to the pool.
    std::vector<std::uint32_t> killed_;
    std::vector<std::uint32_t> reclaiming_;
    std::array<Subscription, 3> hooks_;
    // Passes that no tween has asked for are skipped without walking the list.
    std::array<bool, 4> passUsed_{true, false, false, true};
    int busy_ = 0;
    bool inPass_ = false;
};

}  // namespace engine
