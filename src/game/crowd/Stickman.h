// The game's unit, on the root of every stickman: runs in the crowd and leans with the steering,
// picks up free stickmen it bumps into, explodes on traps and fire, and jumps onto the merge grid
// at the finish. Its level record `miner` says what it can do. Holds Refs only: the effect objects
// and pickaxes it detaches stay in the scene when it dies.
#pragma once

#include <string_view>

#include "core/SmartScript.h"
#include "engine/anim/Animator.h"
#include "engine/math/Math.h"
#include "engine/physics/PhysicsListener.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Event.h"
#include "engine/scene/Reflection.h"
#include "engine/ui/Slider.h"
#include "game/crowd/Miner.h"

// A mineable block of the mining field; the stickman only remembers the one it digs.
class Resource;

class Stickman : public Velk::Core::SmartScript, public engine::PhysicsListener {
    DELVE_TYPE(Stickman)
public:
    static constexpr float kRandomStartSeconds = 2.0f;
    static constexpr float kPickUpRadius = 3.0f;
    static constexpr float kPopUpHeight = 4.0f;
    static constexpr float kFootstepAhead = 0.1f;
    static constexpr float kObstacleDamage = 100.0f;
    static constexpr float kCrowdWidthDelay = 0.1f;
    static constexpr float kColorFadeSeconds = 1.0f;
    static constexpr const char* kPickUpText = "+1";

    // Running
    engine::Ref<engine::GameObject> _stickmanModel;
    engine::Ref<engine::Animator> _animator;
    // A member of the running crowd: a child of the crowd parent.
    bool isParented = false;
    float _minMaxYRotationValue = 45.0f;
    // Optional variables
    engine::Ref<engine::Transform> _backPickaxe;
    engine::Ref<engine::Transform> _handPickaxe;
    engine::Ref<engine::GameObject> _stickmanExplodeFX;
    engine::Ref<engine::GameObject> _stickmanFireFX;
    engine::Ref<engine::GameObject> _stickmanAddedPopUp;
    engine::Ref<engine::GameObject> _carRigidRoot;
    // Mining
    engine::Ref<Miner> miner;
    // Taken onto the merge grid: placed, merged, or arrived at the finish.
    bool addedToGrid = false;
    engine::Ref<engine::Transform> _particleSpawnTransform;
    // Done mining for good in this level.
    bool tired = false;
    engine::Event<> OnTired;
    float _rightLeftMiningOffset = 0.25f;
    // Stamina UI
    engine::Ref<engine::GameObject> _miningStaminaUI;
    engine::Ref<engine::Slider> _staminaSlider;
    // Resource Pop Up
    engine::Ref<engine::GameObject> _resourcePopupTemplate;
    // Parked on a dynamite button.
    bool isOnExplosionButton = false;

    // Plays the state on layer 0, from its start or, with `startFromRandomPlace`, from a moment
    // drawn between 0 and 2 seconds into it, so that a crowd does not move in step.
    void PlayAnimation(std::string_view animationName, bool startFromRandomPlace);
    void PlayRunAnimation();
    // Shows the effect: left behind at the stickman's position when `unparent`, else attached;
    // it switches itself off when its particles are done.
    void PlayParticleEffect(engine::GameObject& effectToPlay, bool unparent);
    // Dies as a crowd member: fire (exact red) or explosion effect, leaves the crowd without a
    // collider, fades to `afterColor`, drops its back pickaxe, and has the phases check for a
    // lost run. The health component decides whether it then falls as a ragdoll.
    void Explode(engine::Color afterColor);
    // Leaves the crowd in place: the stickmen after it in the crowd's list close up, it is
    // switched off and the crowd count drops by one.
    void ExplodeWithSubtraction();
    void CheckOnRagdoll();
    // Waits a moment, then has the crowd fit its steering limits to its width.
    engine::Routine UpdateCrowdWitdhWithDelay();
    // Runs back to a free grid cell.
    void AddToGridOnWin();
    // A puff of dust just ahead; called by the running animation.
    void Footstep();

    engine::Rigidbody* rigidbody() const { return _rigidbody.Get(); }
    bool isRagdolling() const { return _isRagdolling; }
    bool isMining() const { return _isMining; }
    float stamina() const { return _stamina; }

    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider& other) override;

    static void Reflect(engine::TypeBuilder<Stickman>& type);

protected:
    void Start() override;
    void Update() override;

private:
    void Lean();
    void PickUpAround(engine::Vector3 contactPoint, engine::Transform& crowdParent);
    void JoinCrowd(Stickman& picked, engine::Transform& crowdParent);
    void HitObstacle(engine::GameObject& obstacle);
    void ReachFinish(class RunnerFinish& finish);
    void FadeBodyTo(engine::Color color);
    void DropBackPickaxe();

    engine::Ref<engine::Rigidbody> _rigidbody;
    bool _isRagdolling = false;
    float _lastMousePosX = 0.0f;
    float _stamina = 0.0f;
    bool _isMining = false;
    engine::Ref<Resource> _lastSeenResource;
    engine::Subscription _gameStartedSubscription;
};
