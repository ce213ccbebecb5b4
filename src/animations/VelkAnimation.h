// Base of the tween-driven animation components. It decides when, how long and how often an
// animation plays (end value and duration fixed or drawn from ranges, start delay, ping-pong
// loops with pauses, ease, relative mode, follow-up animations, killing the object at the end);
// a subclass only builds the tween for its property. The component owns its current tween and
// kills it when destroyed; chained animations are only referenced.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "animations/DurationData.h"
#include "engine/scene/AnimationCurveField.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"

namespace Velk::Animations {

// Content stores these as numbers.
enum class AnimationPlayMode : std::int32_t {
    PlayOnActivate = 0,  // plays each time the component becomes active
    PlayByScript = 1,    // plays only when a caller or a chain starts it
};

class VelkAnimation : public engine::Component {
    DELVE_TYPE(VelkAnimation)
public:
    // Designer-set. The vector ranges (x low, y high) are used with randomness on, the plain
    // floats without it.
    engine::Vector2 _to{1.0f, 1.0f};
    float to = 1.0f;
    engine::Vector2 _duration{0.5f, 0.5f};
    float duration = 0.5f;
    engine::Ref<DurationData> _durationData;
    engine::Vector2 _startDelay{0.0f, 0.0f};
    float startDelay = 0.0f;
    engine::Vector2 _delayBetweenYoyo{0.0f, 0.0f};
    float delayBetweenYoyo = 0.0f;
    engine::Vector2 _delayBetweenCycles{0.0f, 0.0f};
    float delayBetweenCycles = 0.0f;
    // 1: once; -1: ping-pong forever; n > 1: n passes, forward and backward counting one each.
    int _loops = 1;
    bool _isRelative = false;
    bool _destroyOnFinish = false;
    engine::Ease _ease = engine::Ease::InOutSine;
    AnimationPlayMode _playMode = AnimationPlayMode::PlayOnActivate;
    // Restarted when this animation completes; they only play through the chain.
    std::vector<engine::Ref<VelkAnimation>> _onComplete;
    // The ease when _ease is Custom.
    engine::AnimationCurve curve;
    bool _isFrom = false;
    bool _isLocal = false;
    bool isRandomnessSupported = false;
    bool isDurationDataMode = false;
    // The tween loops forever, each loop continuing from where the last one ended.
    bool isIncremental = false;
    engine::Ref<engine::Transform> _target;

    static void Reflect(engine::TypeBuilder<VelkAnimation>& type);

    // --- Playing --------------------------------------------------------------------------------
    // Stops a running play routine and starts a new one that ends by playing the current tween
    // (a tween that has completed stays completed).
    VelkAnimation& Play();
    // Takes `endPoint`, resets the plays, rebuilds the tween and plays it; `onComplete` is added
    // to Completed (additions accumulate over calls).
    VelkAnimation& Play(engine::Vector3 endPoint, std::function<void()> onComplete = {});
    // Like Play(), but restarts the current tween from its beginning, its own delay included.
    VelkAnimation& Restart();
    VelkAnimation& ReInit(bool killPrevious);
    VelkAnimation& SetTarget(engine::Transform* newTarget);
    // The duration from now on, kept when the tween is rebuilt.
    VelkAnimation& SetDuration(float seconds);
    // Throws GameError when there is no current tween.
    VelkAnimation& SetUpdateType(engine::UpdateType type);
    // Null when there is no current tween. No further ping-pong pass starts; with a pause between
    // cycles the running pass plays to its end, without one the tween pauses at once.
    VelkAnimation* Stop();
    // Kills the current tween without completing it and forgets it.
    void Kill();
    // Puts the target back to the tween's start value, then kills the tween.
    void KillTo0();

    // A subclass that takes an explicit end point stores it; the base ignores it.
    virtual VelkAnimation& SetEndPoint(engine::Vector3 endPoint);

    // --- State ----------------------------------------------------------------------------------
    engine::Ease Ease() const { return _ease; }
    bool IsPlaying() const;
    // No play since the last reset, or no tween.
    bool IsJustBorn() const;
    bool IsLooped() const { return _loops > 1 || _loops == -1; }
    // Throws GameError "No duration data provided!" in duration-data mode without an asset.
    engine::Vector2 Duration() const;
    engine::Vector2 To() const;
    engine::Vector2 StartDelay() const;
    engine::Vector2 DelayBetweenYoyo() const;
    engine::Vector2 DelayBetweenCycles() const;
    bool HasStartDelay() const;
    // Drawn from its range on first read after a reset and kept; a negative value counts as
    // "not drawn yet".
    float CalculatedDuration();
    void SetCalculatedDuration(float value) { _calculatedDuration = value; }
    float CalculatedTo();
    void SetCalculatedTo(float value) { _calculatedTo = value; }
    // The animated transform: the own one unless another was set.
    engine::Transform& Target();
    // This animation's duration plus the longest chain that follows it.
    float ChainDuration();
    // The animation that ends the chain's first branch: this one when nothing is chained, else
    // the chained animation with the longest duration.
    VelkAnimation* LastTweenInChain();
    engine::Tween CurrentTween() const { return _currentTween; }

    engine::Event<>& Tick() { return _tick; }
    engine::Event<>& Completed() { return _completed; }

protected:
    // Builds a new tween of the target from CalculatedTo, CalculatedDuration, Target, _isLocal
    // and _isFrom. May throw GameError when the target cannot be animated.
    virtual engine::Tween CreateTween() = 0;
    // Before every backward pass of a ping-pong cycle.
    virtual void OnLoop() {}
    // When the plays are reset.
    virtual void OnReset() {}
    virtual void OnBeforePlayAndInit() {}
    virtual void OnBeforeFirstPlayAndInit() {}
    virtual void OnSetTarget() {}

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    enum class FinalAction { Play, Restart };

    void Initialize();
    void StartPlayRoutine(FinalAction action);
    engine::Routine PlayRoutine(FinalAction action);
    engine::Routine LoopRoutine();
    // Done once the drawn duration has passed and the tween's running pass has reached its end.
    engine::WaitUntil PassOver();
    // Restarts the chain and raises Completed.
    void Finish();
    // Kills the target's object once the drawn duration and the settings' kill delay are over.
    void ScheduleTargetKill();
    // Lets a replaced tween die: at once when it has finished, else when it does.
    static void Release(engine::Tween tween);
    engine::Vector2 Range(engine::Vector2 range, float single) const;

    float _calculatedDuration = -1.0f;
    bool _isCustomDuration = false;
    float _calculatedTo = -1.0f;
    engine::Tween _currentTween;
    engine::RoutineHandle _playRoutine;
    engine::RoutineHandle _loopRoutine;
    int _animationLoops = 0;
    int _plays = 0;
    engine::Event<> _tick;
    engine::Event<> _completed;
};

}  // namespace Velk::Animations
