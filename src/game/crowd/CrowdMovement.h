// Carries the crowd along the level's track: the first touch starts the run, then every frame it
// advances along the track spline, turns to the track's direction and shifts its crowd parent
// sideways under the finger, within limits that follow the crowd's width. A loss stops it; a
// recorded win or loss freezes it. The crowd's stickmen are children of the crowd parent.
#pragma once

#include <vector>

#include "core/GameStateMachine.h"
#include "core/SmartScript.h"
#include "engine/math/Math.h"
#include "engine/scene/Event.h"
#include "engine/scene/Reflection.h"
#include "engine/splines/Spline.h"

class CrowdMovement : public Velk::Core::SmartScript {
    DELVE_TYPE(CrowdMovement)
public:
    static constexpr float kLimitsDelay = 0.2f;
    static constexpr float kLateralEasing = 5.0f;

    // Speed Settings
    engine::Ref<engine::Transform> _crowdParent;
    engine::Ref<engine::Spline> _spline;
    float _runningSpeed = 8.0f;
    // Movement Limit Settings: the lateral range of the track, as offsets of the crowd parent.
    engine::Vector2 _leftRightMovementRange{-7.5f, 7.5f};
    // Kept between the outermost stickman and the edge of the range.
    float _stickmanWidth = 0.3f;

    // Raised once, at the first touch.
    engine::Event<> OnGameStarted;

    engine::Transform* GetCrowdParent() const { return _crowdParent.Get(); }
    // Fits the lateral limits to the local z of the crowd parent's children (active or not);
    // with no children the last limits stay.
    void UpdateMovementLimits();
    engine::Routine UpdateMovementLimitsRoutine();
    void UpdateMovementLimitsWithDelay();

    engine::Vector2 crowdWidth() const { return _crowdWidth; }
    engine::Vector2 leftRightMovementRange() const { return _leftRightMovementRange; }
    float leftRightMovement() const { return _leftRightMovement; }
    float lerpedLeftRightMovement() const { return _lerpedLeftRightMovement; }
    float runningSpeed() const { return _runningSpeed; }
    float speedHorizontal() const { return _speedHorizontal; }

    static void Reflect(engine::TypeBuilder<CrowdMovement>& type);

protected:
    void Start() override;
    void Update() override;

private:
    void Advance(float deltaTime);
    void Steer(float deltaTime);
    void Stop();

    engine::Vector2 _crowdWidth{0.0f};
    engine::Vector3 _horizontalMovementVector{0.0f};
    std::vector<float> _localZPositions;
    engine::Ref<Velk::Core::GameStateMachine> _gameStateMachine;
    bool _canMoveRightLeft = false;
    float _lastMousePosX = 0.0f;
    float _leftRightMovement = 0.0f;
    float _lerpedLeftRightMovement = 0.0f;
    float _startingOffset = 0.0f;
    float _speedHorizontal = 0.7f;
    engine::Subscription _loseSubscription;
};
