/*
 * Runs the common life of an animation around the tween that a subclass builds in CreateTween.
 * Play and Restart start PlayRoutine, which calls the hooks, waits out a first start delay, has
 * Initialize build a tween if needed, and then runs it once or hands it to LoopRoutine. Finish
 * restarts the follow-up animations and then notifies subscribers. These steps share
 * `_currentTween`, the drawn values and `_plays`; setting `_plays` to 0 makes the next play count
 * as a first one.
 */
#include "animations/VelkAnimation.h"

#include <algorithm>
#include <unordered_set>

#include "animations/TweenSettings.h"
#include "core/GameError.h"
#include "engine/scene/FieldTraits.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneApi.h"
#include "engine/time/Time.h"
#include "utilities/VelkMath.h"

namespace Velk::Animations {
namespace {

using Utilities::VelkMath;

// Pauses of zero are skipped rather than waited as a frame, so back-to-back passes keep time.
bool HasLength(float seconds) {
    return seconds > 0.0f;
}

float LongestChain(VelkAnimation& animation, std::unordered_set<const VelkAnimation*>& onPath);

// Follow-ups start together when their predecessor finishes, so the longest one counts and not
// their sum.
float LongestFollowUp(VelkAnimation& animation, std::unordered_set<const VelkAnimation*>& onPath) {
    float longest = 0.0f;
    for (const engine::Ref<VelkAnimation>& next : animation._onComplete) {
        if (VelkAnimation* chained = next.Get(); chained != nullptr && !onPath.contains(chained)) {
            longest = std::max(longest, LongestChain(*chained, onPath));
        }
    }
    return longest;
}

// With 0.5 s here and follow-ups of 1 s and 2 s the result is 2.5 s; delays and loops are not
// included. Erasing on the way out lets an animation reached through two branches count in both.
float LongestChain(VelkAnimation& animation, std::unordered_set<const VelkAnimation*>& onPath) {
    onPath.insert(&animation);
    const float total = animation.CalculatedDuration() + LongestFollowUp(animation, onPath);
    onPath.erase(&animation);
    return total;
}

}  // namespace

void VelkAnimation::Reflect(engine::TypeBuilder<VelkAnimation>& type) {
    using A = VelkAnimation;
    // Tunable values are registered twice, as an underscored range and as a plain number;
    // isRandomnessSupported picks one at run time, so flipping it loses neither.
    type.Field("_to", &A::_to, engine::Vector2(1.0f, 1.0f))
        .Field("to", &A::to, 1.0f)
        .Field("_duration", &A::_duration, engine::Vector2(0.5f, 0.5f))
        .Field("duration", &A::duration, 0.5f)
        .Field("_durationData", &A::_durationData)
        .Field("_startDelay", &A::_startDelay, engine::Vector2(0.0f, 0.0f))
        .Field("startDelay", &A::startDelay, 0.0f)
        .Field("_delayBetweenYoyo", &A::_delayBetweenYoyo, engine::Vector2(0.0f, 0.0f))
        .Field("delayBetweenYoyo", &A::delayBetweenYoyo, 0.0f)
        .Field("_delayBetweenCycles", &A::_delayBetweenCycles, engine::Vector2(0.0f, 0.0f))
        .Field("delayBetweenCycles", &A::delayBetweenCycles, 0.0f)
        .Field("_loops", &A::_loops, 1)
        .Field("_isRelative", &A::_isRelative, false)
        .Field("_destroyOnFinish", &A::_destroyOnFinish, false)
        .Field("_ease", &A::_ease, engine::Ease::InOutSine)
        .Field("_playMode", &A::_playMode, AnimationPlayMode::PlayOnActivate)
        .Field("_onComplete", &A::_onComplete)
        .Field("curve", &A::curve)
        .Field("_isFrom", &A::_isFrom, false)
        .Field("_isLocal", &A::_isLocal, false)
        .Field("isRandomnessSupported", &A::isRandomnessSupported, false)
        .Field("isDurationDataMode", &A::isDurationDataMode, false)
        .Field("isIncremental", &A::isIncremental, false)
        .Field("_target", &A::_target);
}

// --- Playing ------------------------------------------------------------------------------------

VelkAnimation& VelkAnimation::Play() {
    StartPlayRoutine(FinalAction::Play);
    return *this;
}

VelkAnimation& VelkAnimation::Play(engine::Vector3 endPoint, std::function<void()> onComplete) {
    // The end point goes in before the rebuild so that CreateTween sees it.
    SetEndPoint(endPoint);
    _plays = 0;
    OnReset();
    Initialize();
    Play();
    if (onComplete) {
        _completed.Subscribe(this, std::move(onComplete));
    }
    return *this;
}

VelkAnimation& VelkAnimation::Restart() {
    StartPlayRoutine(FinalAction::Restart);
    return *this;
}

VelkAnimation& VelkAnimation::ReInit(bool killPrevious) {
    _plays = 0;
    OnReset();
    // Killing ends the old tween at once. Otherwise Initialize releases it, and an unfinished one
    // is left to die on completion.
    if (killPrevious) {
        _currentTween.Kill();
    }
    Initialize();
    return *this;
}

VelkAnimation& VelkAnimation::SetTarget(engine::Transform* newTarget) {
    _target = engine::MakeRef(newTarget);
    OnSetTarget();
    return *this;
}

VelkAnimation& VelkAnimation::SetDuration(float seconds) {
    // The flag stops Initialize from clearing the value. A tween already built keeps its length;
    // the next build picks this one up.
    _isCustomDuration = true;
    _calculatedDuration = seconds;
    return *this;
}

VelkAnimation& VelkAnimation::SetUpdateType(engine::UpdateType type) {
    if (!_currentTween.IsActive()) {
        throw GameError("Cant set update type for tween if CurrentTween = null");
    }
    // This reaches only the present tween: Initialize does not apply the update type again to the
    // one it builds next.
    _currentTween.SetUpdate(type);
    return *this;
}

VelkAnimation* VelkAnimation::Stop() {
    if (!_currentTween.IsActive()) {
        return nullptr;
    }
    // Either way no further pass starts: a loop left running would resume a paused tween.
    if (!HasLength(VelkMath::RandomFloat(DelayBetweenCycles()))) {
        _currentTween.Pause();
    }
    StopRoutine(_loopRoutine);
    _loopRoutine = {};
    return this;
}

void VelkAnimation::Kill() {
    _currentTween.Kill();
    _currentTween = {};
}

void VelkAnimation::KillTo0() {
    // The rewind must come first, since a killed tween can no longer put the target back.
    _currentTween.Rewind(false);
    Kill();
}

// The base has no destination and ignores the point; animations that head for one override this.
VelkAnimation& VelkAnimation::SetEndPoint(engine::Vector3) {
    return *this;
}

// --- State --------------------------------------------------------------------------------------

bool VelkAnimation::IsPlaying() const {
    return _currentTween.IsPlaying();
}

bool VelkAnimation::IsJustBorn() const {
    // A dead tween counts as newborn too, so the start delay and the first-play hook apply again
    // after Kill.
    return _plays == 0 || !_currentTween.IsActive();
}

engine::Vector2 VelkAnimation::Duration() const {
    // A shared tempo is used as a range even when isRandomnessSupported is off, so unequal ends
    // still give a random duration.
    if (isDurationDataMode) {
        const DurationData* data = _durationData.Get();
        if (data == nullptr) {
            throw GameError("No duration data provided!");
        }
        return data->Value();
    }
    return Range(_duration, duration);
}

engine::Vector2 VelkAnimation::To() const {
    return Range(_to, to);
}

engine::Vector2 VelkAnimation::StartDelay() const {
    return Range(_startDelay, startDelay);
}

engine::Vector2 VelkAnimation::DelayBetweenYoyo() const {
    return Range(_delayBetweenYoyo, delayBetweenYoyo);
}

engine::Vector2 VelkAnimation::DelayBetweenCycles() const {
    return Range(_delayBetweenCycles, delayBetweenCycles);
}

bool VelkAnimation::HasStartDelay() const {
    const engine::Vector2 delay = StartDelay();
    // The squared length is compared, so either end being non-zero is enough: (0, 0.5) counts as a
    // delay.
    return glm::dot(delay, delay) >= 1e-10f;
}

float VelkAnimation::CalculatedDuration() {
    // A negative value means not drawn yet. Storing the draw keeps the tween and the waits in
    // PassOver in step: 0.6 drawn from (0.4, 0.8) stays 0.6 until it is reset.
    if (_calculatedDuration < 0.0f) {
        _calculatedDuration = VelkMath::RandomFloat(Duration());
    }
    return _calculatedDuration;
}

float VelkAnimation::CalculatedTo() {
    // Initialize clears the duration but not this value, so a stored draw carries over to a
    // rebuilt tween; OnEnable is what resets it.
    if (_calculatedTo < 0.0f) {
        _calculatedTo = VelkMath::RandomFloat(To());
    }
    return _calculatedTo;
}

engine::Transform& VelkAnimation::Target() {
    if (_target.Get() == nullptr) {
        // The fallback is stored, so later calls and the subclasses' tweens all work on the same
        // transform.
        _target = engine::MakeRef(&transform());
    }
    return *_target.Get();
}

float VelkAnimation::ChainDuration() {
    // A chain may loop back on itself (A restarts B, B restarts A); each animation counts once
    // per path so the sum stays finite.
    std::unordered_set<const VelkAnimation*> onPath;
    return LongestChain(*this, onPath);
}

VelkAnimation* VelkAnimation::LastTweenInChain() {
    VelkAnimation* last = this;
    // Starting below zero lets a follow-up of 0 s win, and the strict comparison keeps the first
    // of equals. Only direct follow-ups are examined; with none, the animation itself is returned.
    float longest = -1.0f;
    for (const engine::Ref<VelkAnimation>& next : _onComplete) {
        if (VelkAnimation* chained = next.Get();
            chained != nullptr && chained->CalculatedDuration() > longest) {
            longest = chained->CalculatedDuration();
            last = chained;
        }
    }
    return last;
}

// --- Lifecycle ----------------------------------------------------------------------------------

void VelkAnimation::Awake() {
    // A chained animation plays only through its chain; playing on activation as well would run
    // it twice.
    for (const engine::Ref<VelkAnimation>& next : _onComplete) {
        if (VelkAnimation* chained = next.Get()) {
            chained->_playMode = AnimationPlayMode::PlayByScript;
        }
    }
}

void VelkAnimation::OnEnable() {
    if (_playMode != AnimationPlayMode::PlayOnActivate) {
        return;
    }
    // The first activation has no tween yet and goes straight to Play, whose routine builds one.
    // Later ones rewind first, so that the new tween does not start from where the old one left
    // the target.
    if (_currentTween.IsActive()) {
        _currentTween.Rewind(false);
        // Cleared before the rebuild, so that the new tween and the waits of its play use the
        // same fresh draws.
        _calculatedDuration = -1.0f;
        _calculatedTo = -1.0f;
        ReInit(true);
    }
    Play();
}

void VelkAnimation::OnDestroy() {
    // Auto-kill is off for the current tween, so it would outlast this component if not ended
    // here.
    Kill();
}

// --- Internals ----------------------------------------------------------------------------------

void VelkAnimation::Initialize() {
    if (!_isCustomDuration) {
        _calculatedDuration = -1.0f;
    }
    if (_currentTween.IsActive()) {
        // A released tween may run on for a while; without its callback removed, it would keep
        // raising `_tick` alongside its successor.
        _currentTween.OnUpdate({});
        Release(_currentTween);
    }
    _currentTween = CreateTween();
    // The play routine starts the tween itself, after the start delay.
    _currentTween.Pause();
    _currentTween.OnUpdate([self = engine::Ref<VelkAnimation>(this)] {
        if (VelkAnimation* animation = self.Get()) {
            animation->_tick.Invoke();
        }
    });
    if (_isRelative) {
        _currentTween.SetRelative();
    }
    // A finished tween has to stay alive, because Restart, PlayBackwards and the rewind in
    // OnEnable all reuse it.
    _currentTween.SetAutoKill(false);
    if (_ease == engine::Ease::Custom) {
        _currentTween.SetEase(curve);
    } else {
        _currentTween.SetEase(_ease);
    }
    if (_destroyOnFinish && _loops == 1) {
        ScheduleTargetKill();
    }
    if (isIncremental) {
        _currentTween.SetLoops(-1, engine::LoopType::Incremental);
    }
}

void VelkAnimation::StartPlayRoutine(FinalAction action) {
    // Nothing plays on an inactive object, and that is no error.
    if (!gameObject().activeInHierarchy() || IsDestroying()) {
        return;
    }
    // A call during a pending start delay replaces that play, so two routines never drive the same
    // tween.
    StopRoutine(_playRoutine);
    _playRoutine = StartRoutine(PlayRoutine(action));
}

engine::Routine VelkAnimation::PlayRoutine(FinalAction action) {
    // Taken once, before the hooks run, so that the delay below follows the same answer even if a
    // hook changes the tween.
    const bool first = IsJustBorn();
    if (first) {
        OnBeforeFirstPlayAndInit();
    }
    OnBeforePlayAndInit();
    // An inactive target ends the play here, before it is counted in `_plays`.
    if (!Target().gameObject().activeSelf()) {
        co_return;
    }
    if (first && HasStartDelay()) {
        co_await engine::WaitForSeconds{VelkMath::RandomFloat(StartDelay())};
    }
    // A relative tween is rebuilt for each play so that its offset adds to the current value: a
    // move by 2 goes from 0 to 2, then from 2 to 4.
    if (!_currentTween.IsActive() || _isRelative) {
        Initialize();
    }
    // Looped animations are left out because LoopRoutine completes the same tween again on each
    // forward pass.
    if (_plays == 0 && _loops == 1) {
        _currentTween.OnComplete([self = engine::Ref<VelkAnimation>(this)] {
            if (VelkAnimation* animation = self.Get()) {
                animation->Finish();
            }
        });
    }
    // Counted only after the delay, so a play cut short while waiting leaves the next one a first
    // play with its delay.
    ++_plays;
    // The action matters only for a single pass: Play resumes from the current position, Restart
    // begins again. A loop always starts from the beginning.
    if (IsLooped()) {
        StopRoutine(_loopRoutine);
        _loopRoutine = StartRoutine(LoopRoutine());
    } else if (action == FinalAction::Play) {
        _currentTween.Play();
    } else {
        _currentTween.Restart(true);
    }
}

engine::Routine VelkAnimation::LoopRoutine() {
    _animationLoops = 0;
    // Forward and backward passes count separately, so `_loops` of 4 means two round trips, and -1
    // never ends.
    while (_loops == -1 || _animationLoops < _loops) {
        _currentTween.Restart(true);
        co_await PassOver();
        if (const float pause = VelkMath::RandomFloat(DelayBetweenYoyo()); HasLength(pause)) {
            co_await engine::WaitForSeconds{pause};
        }
        OnLoop();
        _currentTween.PlayBackwards();
        co_await PassOver();
        _animationLoops += 2;
        if (_animationLoops == _loops && _destroyOnFinish) {
            // Follow-ups are restarted before the target's destruction is scheduled.
            Finish();
            ScheduleTargetKill();
        }
        if (const float pause = VelkMath::RandomFloat(DelayBetweenCycles()); HasLength(pause)) {
            co_await engine::WaitForSeconds{pause};
        }
    }
}

engine::WaitUntil VelkAnimation::PassOver() {
    // The drawn duration, and the pass itself: a tween started outside a frame takes its first
    // step in the next one, and cutting it short would keep it from its end value.
    const double until = engine::Time::Instance().frameTime() + CalculatedDuration();
    // The deadline is fixed at the call: frame time 10 with a duration of 0.5 gives 10.5. The
    // margin accepts a frame just short of it, but the tween must have stopped as well.
    return engine::WaitUntil{[this, until] {
        return engine::Time::Instance().frameTime() + engine::Time::kDueMargin >= until &&
               !_currentTween.IsPlaying();
    }};
}

void VelkAnimation::Finish() {
    for (const engine::Ref<VelkAnimation>& next : _onComplete) {
        if (VelkAnimation* chained = next.Get()) {
            // Restart rather than Play, because a follow-up that has already run would otherwise
            // resume at its end.
            chained->Restart();
        }
    }
    _completed.Invoke();
}

void VelkAnimation::ScheduleTargetKill() {
    const TweenSettings* settings = TweenSettings::Instance();
    const float killDelay =
        settings != nullptr ? settings->killDelay : TweenSettings::kDefaultKillDelay;
    // The time counts from this call: 0.5 s of duration with the default delay of 0.05 destroys
    // the target's object after 0.55 s.
    engine::Destroy(Target().gameObject(), CalculatedDuration() + killDelay);
}

void VelkAnimation::Release(engine::Tween tween) {
    // A finished tween will not complete again by itself, so auto-kill would come too late and it
    // is killed directly.
    if (tween.IsComplete()) {
        tween.Kill();
    } else {
        tween.SetAutoKill(true);
    }
}

engine::Vector2 VelkAnimation::Range(engine::Vector2 range, float single) const {
    // A single 0.5 becomes (0.5, 0.5), so callers can draw from the result without checking the
    // mode.
    return isRandomnessSupported ? range : engine::Vector2(single, single);
}

}  // namespace Velk::Animations
