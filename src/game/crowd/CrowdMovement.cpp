/*
 * Moves the crowd in two layers: this object advances along the spline, while the crowd parent
 * slides sideways in its local z. Update waits for the first press while Idle, does nothing once
 * the game is finished, and otherwise runs Advance, then Steer. `_crowdWidth` carries the crowd's
 * shape into the steering limits, so UpdateMovementLimits has to run again after the crowd
 * changes.
 */
#include "game/crowd/CrowdMovement.h"

#include <algorithm>

#include "core/CommonGameplayFacade.h"
#include "engine/time/Time.h"
#include "game/phases/StateManager.h"
#include "utilities/VelkInput.h"

namespace {

using Velk::Utilities::VelkInput;

}  // namespace

void CrowdMovement::Reflect(engine::TypeBuilder<CrowdMovement>& type) {
    using C = CrowdMovement;
    type.Base<Velk::Core::SmartScript>()
        .Field("_crowdParent", &C::_crowdParent)
        .Field("_spline", &C::_spline)
        .Field("_runningSpeed", &C::_runningSpeed, 8.0f)
        .Field("_leftRightMovementRange", &C::_leftRightMovementRange, engine::Vector2(-7.5f, 7.5f))
        .Field("_stickmanWidth", &C::_stickmanWidth, 0.3f)
        .Operation("UpdateMovementLimits", &C::UpdateMovementLimits)
        .Operation("UpdateMovementLimitsWithDelay", &C::UpdateMovementLimitsWithDelay);
}

void CrowdMovement::Start() {
    if (const auto* settings = Velk::Core::CommonGameplayFacade::_gameData()) {
        _speedHorizontal = settings->stickmansSpeedHorizontal;
    }
    if (StateManager* phases = StateManager::instance.Get()) {
        _loseSubscription = phases->OnLose.Subscribe([this] { Stop(); });
    }
    _gameStateMachine = Velk::Core::CommonGameplayFacade::_stateMachine();
    if (_spline) {
        const engine::Vector3 position = transform().position();
        _startingOffset = position.x - _spline->Project(position).position.x;
        // Measures the range from the object's start instead of the spline: an offset of 1 turns
        // -7.5..7.5 into -8.5..6.5.
        _leftRightMovementRange -= engine::Vector2(_startingOffset);
    }
    // The limits fit the crowd from the start, not only once it has changed.
    UpdateMovementLimits();
}

void CrowdMovement::Update() {
    if (_gameStateMachine && _gameStateMachine->IsGameFinished()) {
        return;
    }
    StateManager* phases = StateManager::instance.Get();
    if (phases == nullptr) {
        return;
    }
    const float pointerX = VelkInput::MousePosition().x;
    if (phases->gameState == StateManager::GameState::Idle) {
        if (VelkInput::IsMousePressed()) {
            phases->ChangeGameState(StateManager::GameState::Run);
            OnGameStarted.Invoke();
            // Without this, the first steering frame would count the distance from an old pointer
            // position as a drag.
            _lastMousePosX = pointerX;
        }
        return;
    }
    if (VelkInput::IsMousePressed()) {
        _lastMousePosX = pointerX;
    }
    const float deltaTime = engine::Time::Instance().deltaTime();
    Advance(deltaTime);
    Steer(deltaTime);
}

void CrowdMovement::Advance(float deltaTime) {
    if (!_spline) {
        return;
    }
    // Only directions are taken from the projection: the object is not pulled onto the spline, so
    // a starting offset is not removed.
    const engine::SplineSample sample = _spline->Project(transform().position());
    _horizontalMovementVector = sample.forward * _runningSpeed * deltaTime;
    // Looking along the spline's right points local z sideways, which is why Steer shifts the
    // crowd parent in z.
    transform().SetRotation(engine::LookRotation(sample.right, engine::kUp));
    transform().SetPosition(transform().position() + _horizontalMovementVector);
}

void CrowdMovement::Steer(float deltaTime) {
    const float pointerX = VelkInput::MousePosition().x;
    _canMoveRightLeft = VelkInput::IsMousePressing();
    if (_canMoveRightLeft) {
        const float moved = pointerX - _lastMousePosX;
        _lastMousePosX = pointerX;
        const float wanted = _leftRightMovement + moved * deltaTime * _speedHorizontal;
        // `_crowdWidth` holds signed edges: with stickmen from z -4 to 4 and a width of 0.3,
        // -7.5..7.5 narrows to -3.2..3.2.
        const float low = _leftRightMovementRange.x + _stickmanWidth - _crowdWidth.x;
        const float high = _leftRightMovementRange.y - _stickmanWidth - _crowdWidth.y;
        // Written out because std::clamp requires low <= high, which a crowd wider than the range
        // breaks.
        _leftRightMovement = wanted < low ? low : (wanted > high ? high : wanted);
    } else {
        _lastMousePosX = pointerX;
    }
    // Closes a share of the gap each frame, 0.1 of it at 0.02 s; the clamp stops frames over 0.2 s
    // from overshooting.
    _lerpedLeftRightMovement += (_leftRightMovement - _lerpedLeftRightMovement) *
                                std::clamp(kLateralEasing * deltaTime, 0.0f, 1.0f);
    if (_crowdParent) {
        _crowdParent->SetLocalPosition(engine::Vector3(0.0f, 0.0f, _lerpedLeftRightMovement));
    }
}

void CrowdMovement::Stop() {
    // Update goes on until the game counts as finished, so zero speeds are what end the run.
    _runningSpeed = 0.0f;
    _speedHorizontal = 0.0f;
}

void CrowdMovement::UpdateMovementLimits() {
    if (!_crowdParent || _crowdParent->childCount() == 0) {
        return;
    }
    _localZPositions.clear();
    for (const engine::Transform* child : _crowdParent->children()) {
        _localZPositions.push_back(child->localPosition().z);
    }
    std::sort(_localZPositions.begin(), _localZPositions.end());
    _crowdWidth = engine::Vector2(_localZPositions.front(), _localZPositions.back());
}

engine::Routine CrowdMovement::UpdateMovementLimitsRoutine() {
    co_await engine::WaitForSeconds{kLimitsDelay};
    UpdateMovementLimits();
}

void CrowdMovement::UpdateMovementLimitsWithDelay() {
    // Calls may overlap; each measures the children afresh.
    StartRoutine(UpdateMovementLimitsRoutine());
}
