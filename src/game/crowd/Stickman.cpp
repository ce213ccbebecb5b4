/*
 * Carries a stickman from the track to the merge grid. Start finds out from the hierarchy whether
 * it belongs to a crowd, and Update leans members with the pointer during the run. Collisions
 * either bring loose stickmen into the crowd or, on a trap or fire, end in Explode; the finish
 * trigger leads to ReachFinish, which hands the stickman to the grid. Three flags steer this:
 * `isParented` for membership, `addedToGrid` for the finish and `_isRagdolling` for a stickman
 * that has exploded.
 */
#include "game/crowd/Stickman.h"

#include <algorithm>

#include "ai/Health.h"
#include "core/CommonGameplayFacade.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/render/particles/ParticleSystem.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "game/crowd/CrowdGenerator.h"
#include "game/crowd/CrowdMovement.h"
#include "game/crowd/CrowdServices.h"
#include "game/crowd/RunnerFinish.h"
#include "game/phases/MergeGrid.h"
#include "game/phases/StateManager.h"
#include "utilities/VelkInput.h"
#include "utilities/VelkMath.h"

namespace {

using engine::Color;
using engine::Quaternion;
using engine::Vector3;
using Velk::Utilities::VelkInput;

constexpr Color kTrapColor{0.5f, 0.5f, 0.5f, 1.0f};
// Also a signal: Explode compares its colour with this one to choose the fire effect, so the trap
// colour has to stay distinct from it.
constexpr Color kFireColor{1.0f, 0.0f, 0.0f, 1.0f};
// A finger moving this many pixels per frame, times the drift, already leans fully.
constexpr float kLeanSensitivity = 20.0f;
// The local yaw of an upright run; the lean is added on top of it.
constexpr float kRunYaw = 90.0f;
// Share of the remaining turn covered per second, applied per frame: at 0.02 s a frame it closes
// 0.1 of the gap.
constexpr float kLeanEasing = 5.0f;
// Colours closer than this (squared, over the four components) are the same colour.
constexpr float kSameColor = 1e-10f;

bool SameColor(Color a, Color b) {
    const float dr = a.r - b.r;
    const float dg = a.g - b.g;
    const float db = a.b - b.b;
    const float da = a.a - b.a;
    return dr * dr + dg * dg + db * db + da * da < kSameColor;
}

// The engine's blend of two rotations: linear along the shorter arc, then normalised.
Quaternion NormalisedBlend(Quaternion from, Quaternion to, float t) {
    // A long frame can ask for more than the whole turn: 0.3 s at an easing of 5 gives 1.5, which
    // is cut to 1 so the rotation lands on the target instead of passing it.
    t = std::clamp(t, 0.0f, 1.0f);
    // A quaternion and its negative are the same rotation; a negative dot product means the
    // negated one is nearer.
    if (glm::dot(from, to) < 0.0f) {
        to = -to;
    }
    return glm::normalize(from * (1.0f - t) + to * t);
}

// Without a state manager no phase is current, so the answer is false for whichever one is asked.
bool PhaseIs(StateManager::GameState phase) {
    const StateManager* phases = StateManager::instance.Get();
    return phases != nullptr && phases->gameState == phase;
}

const Velk::Core::GameplaySettings* Settings() {
    return Velk::Core::CommonGameplayFacade::_gameData();
}

// The holder counts as under itself. A null holder matches nothing, so an unset field excludes no
// part.
bool IsUnder(const engine::Transform& part, const engine::Transform* holder) {
    return holder != nullptr && (&part == holder || part.IsChildOf(*holder));
}

const engine::Transform* TransformOf(const engine::Ref<engine::GameObject>& object) {
    return object ? &object->transform() : nullptr;
}

}  // namespace

void Stickman::Reflect(engine::TypeBuilder<Stickman>& type) {
    type.Base<Velk::Core::SmartScript>()
        .Field("_stickmanModel", &Stickman::_stickmanModel)
        .Field("_animator", &Stickman::_animator)
        .Field("_minMaxYRotationValue", &Stickman::_minMaxYRotationValue, 45.0f)
        .Field("_backPickaxe", &Stickman::_backPickaxe)
        .Field("_handPickaxe", &Stickman::_handPickaxe)
        .Field("_stickmanExplodeFX", &Stickman::_stickmanExplodeFX)
        .Field("_stickmanFireFX", &Stickman::_stickmanFireFX)
        .Field("_stickmanAddedPopUp", &Stickman::_stickmanAddedPopUp)
        .Field("_carRigidRoot", &Stickman::_carRigidRoot)
        .Field("miner", &Stickman::miner)
        .Field("addedToGrid", &Stickman::addedToGrid, false)
        .Field("_particleSpawnTransform", &Stickman::_particleSpawnTransform)
        .Field("_rightLeftMiningOffset", &Stickman::_rightLeftMiningOffset, 0.25f)
        .Field("_miningStaminaUI", &Stickman::_miningStaminaUI)
        .Field("_staminaSlider", &Stickman::_staminaSlider)
        .Field("_resourcePopupTemplate", &Stickman::_resourcePopupTemplate)
        .Field("isOnExplosionButton", &Stickman::isOnExplosionButton, false)
        .Operation("PlayRunAnimation", &Stickman::PlayRunAnimation)
        .Operation("ExplodeWithSubtraction", &Stickman::ExplodeWithSubtraction)
        .Operation("CheckOnRagdoll", &Stickman::CheckOnRagdoll)
        .Operation("AddToGridOnWin", &Stickman::AddToGridOnWin)
        .Operation("Footstep", &Stickman::Footstep);
}

void Stickman::Start() {
    if (_miningStaminaUI) {
        _miningStaminaUI->SetActive(false);
    }
    // Without a `miner` record the stickman starts with no stamina and the slider gets an empty
    // range.
    _stamina = miner ? static_cast<float>(miner->stamina) : 0.0f;
    if (_staminaSlider) {
        _staminaSlider->SetMaxValue(_stamina);
        _staminaSlider->SetValue(_stamina);
    }
    _rigidbody = GetComponent<engine::Rigidbody>();
    CrowdMovement* crowd = GetComponentInParent<CrowdMovement>(true);
    // A loose stickman takes no subscription here; its run animation starts when JoinCrowd takes
    // it in.
    isParented = crowd != nullptr;
    if (isParented) {
        _gameStartedSubscription = crowd->OnGameStarted.Subscribe([this] { PlayRunAnimation(); });
        // A member switched on by a gate joins a crowd that is already running.
        if (StateManager* phases = StateManager::instance.Get();
            phases != nullptr && phases->gameState != StateManager::GameState::Idle) {
            PlayRunAnimation();
        }
    }
}

void Stickman::Update() {
    if (_isRagdolling || isOnExplosionButton) {
        return;
    }
    if (isParented && PhaseIs(StateManager::GameState::Run)) {
        Lean();
    }
}

void Stickman::Lean() {
    const float pointerX = VelkInput::MousePosition().x;
    // A finger that has just come down has not moved yet, wherever the pointer was before.
    if (VelkInput::IsMousePressed()) {
        _lastMousePosX = pointerX;
    }
    // With no finger down this stays the target, so a leaning stickman eases back to the plain run
    // direction.
    Quaternion target = engine::AngleAxis(kRunYaw, engine::kUp);
    if (VelkInput::IsMousePressing()) {
        // The drift is a fraction of the full lean. A move of 0.02 gives 0.4, which at a limit of
        // 45 degrees is a lean of 18; a move of 1 gives 20, is cut to 1 and leans the full 45, for
        // a yaw of 135.
        const float drift = std::clamp((pointerX - _lastMousePosX) * kLeanSensitivity, -1.0f, 1.0f);
        target = target * engine::AngleAxis(drift * _minMaxYRotationValue, engine::kUp);
    }
    const float deltaTime = engine::Time::Instance().deltaTime();
    transform().SetLocalRotation(
        NormalisedBlend(transform().localRotation(), target, kLeanEasing * deltaTime));
    if (_rigidbody) {
        // Drops whatever velocity contacts gave the body, so a member does not drift out of its
        // place in the crowd.
        _rigidbody->SetVelocity(Vector3(0.0f));
    }
    // Stored whether or not a finger is down, and after its use above, so the next difference
    // covers one frame of movement.
    _lastMousePosX = pointerX;
}

void Stickman::PlayAnimation(std::string_view animationName, bool startFromRandomPlace) {
    engine::Animator* animator = _animator.Get();
    if (animator == nullptr) {
        return;
    }
    // Stays 0, the beginning of the clip, when no random start is wanted or when the controller,
    // the state, the clip or a positive length is missing.
    float normalizedTime = 0.0f;
    const engine::AnimatorController* controller = animator->controller.Get();
    if (startFromRandomPlace && controller != nullptr) {
        const float seconds = Velk::Utilities::VelkMath::Random(0.0f, kRandomStartSeconds);
        const int state = controller->FindState(engine::Animator::StringToHash(animationName));
        const engine::AnimationClip* clip =
            state >= 0 ? controller->states[static_cast<std::size_t>(state)].clip.Get() : nullptr;
        if (clip != nullptr && clip->length() > 0.0f) {
            // Play takes a fraction of the clip and not seconds: 0.3 s into a clip of 1.2 s is
            // 0.25. Differing starts keep the crowd from running in step.
            normalizedTime = seconds / clip->length();
        }
    }
    animator->Play(animationName, 0, normalizedTime);
}

void Stickman::PlayRunAnimation() {
    PlayAnimation("Run", true);
}

void Stickman::PlayParticleEffect(engine::GameObject& effectToPlay, bool unparent) {
    if (unparent) {
        // Placed and detached before it is switched on, so the effect starts where the stickman is
        // and then neither moves nor disappears with it.
        effectToPlay.transform().SetPosition(transform().position());
        effectToPlay.transform().SetParent(nullptr, true);
    }
    effectToPlay.SetActive(true);
    if (auto* particles = effectToPlay.GetComponent<engine::ParticleSystem>()) {
        // The effect's object switches itself off once its particles are done, so a later
        // SetActive can play it again.
        particles->main.stopAction = engine::ParticleStopAction::Disable;
    }
}

// Takes the stickman out of the run: effect, departure from the crowd, fade, dropped pickaxe, then
// the checks. `isParented` stays true, so PickUpAround will not collect it again.
void Stickman::Explode(engine::Color afterColor) {
    if (SameColor(afterColor, kFireColor)) {
        if (_stickmanFireFX) {
            PlayParticleEffect(*_stickmanFireFX, false);
        }
    } else if (_stickmanExplodeFX) {
        PlayParticleEffect(*_stickmanExplodeFX, true);
    }
    StartRoutine(UpdateCrowdWitdhWithDelay());
    // Keeps the world pose, so the body stays where it was hit while the crowd moves on.
    transform().SetParent(nullptr, true);
    if (auto* collider = GetComponent<engine::Collider>()) {
        // Ends its contacts, so the remains neither block the crowd nor hit a second obstacle.
        collider->SetEnabled(false);
    }
    _isRagdolling = true;
    FadeBodyTo(afterColor);
    DropBackPickaxe();
    // Comes last, when the stickman has already left the crowd's hierarchy.
    CheckOnRagdoll();
}

// The body is drawn in parts: every renderer of the stickman but its pickaxes and effects.
void Stickman::FadeBodyTo(engine::Color color) {
    engine::Tweens& tweens = engine::Tweens::Instance();
    for (engine::MeshRenderer* part : GetComponentsInChildren<engine::MeshRenderer>(true)) {
        const engine::Transform& at = part->transform();
        if (IsUnder(at, _backPickaxe.Get()) || IsUnder(at, _handPickaxe.Get()) ||
            IsUnder(at, TransformOf(_stickmanExplodeFX)) ||
            IsUnder(at, TransformOf(_stickmanFireFX))) {
            continue;
        }
        // The fade can outlast the part, so the callbacks test a Ref instead of keeping the raw
        // pointer.
        const engine::Ref<engine::MeshRenderer> faded(part);
        tweens
            .To(
                [faded] {
                    return faded ? faded->material().GetColor(engine::Material::kColorProperty)
                                 : engine::Color{};
                },
                [faded](engine::Color value) {
                    if (faded) {
                        faded->material().SetColor(engine::Material::kColorProperty, value);
                    }
                },
                color, kColorFadeSeconds)
            .SetTarget(*part);
    }
}

void Stickman::DropBackPickaxe() {
    if (!_backPickaxe) {
        return;
    }
    // Let go of before its body turns dynamic, so it falls on its own from where it hung on the
    // back.
    _backPickaxe->SetParent(nullptr, true);
    if (auto* body = _backPickaxe->gameObject().GetComponent<engine::Rigidbody>()) {
        body->SetIsKinematic(false);
    }
    // Carried, it had no collider to cost the physics; now it lands where it falls.
    for (engine::Collider* shape :
         _backPickaxe->gameObject().GetComponentsInChildren<engine::Collider>(true)) {
        shape->SetEnabled(true);
    }
}

void Stickman::ExplodeWithSubtraction() {
    CrowdGenerator* crowd = CrowdServices::_crowdGenerator();
    // With no crowd there are no rows to close and no count to lower, so the stickman just
    // disappears.
    if (crowd == nullptr) {
        gameObject().SetActive(false);
        return;
    }
    const auto& active = crowd->activeStickmen;
    const auto self = std::find(active.begin(), active.end(), this);
    // A stickman missing from the active list leaves no gap to close, and a column count of 0
    // would divide by zero.
    if (self != active.end() && crowd->columnCount > 0) {
        // With rows 2 apart and 4 columns, each stickman from this one to the end of the list
        // shifts by -0.5 along x, its share of the gap.
        const Vector3 closeUp(-crowd->distanceBetweenRows / static_cast<float>(crowd->columnCount),
                              0.0f, 0.0f);
        for (auto it = self; it != active.end(); ++it) {
            if (*it) {
                // Blendable moves add up, so two stickmen lost within the same second shift those
                // behind them twice instead of one move replacing the other.
                engine::Tweens::Instance().BlendableMoveBy((*it)->transform(), closeUp, 1.0f);
            }
        }
    }
    gameObject().SetActive(false);
    // Asked for only after the walk, because `active` refers to the crowd's own list and a change
    // to it could invalidate the iterators.
    crowd->SubtractStickmanAmount(1);
}

void Stickman::CheckOnRagdoll() {
    if (StateManager* phases = StateManager::instance.Get()) {
        phases->CheckLose();
    }
    if (CrowdMovement* crowd = CrowdServices::_crowdMovement()) {
        crowd->UpdateMovementLimitsWithDelay();
    }
}

engine::Routine Stickman::UpdateCrowdWitdhWithDelay() {
    co_await engine::WaitForSeconds{kCrowdWidthDelay};
    // Looked up after the wait, since the crowd may have gone in the meantime.
    if (CrowdMovement* crowd = CrowdServices::_crowdMovement()) {
        crowd->UpdateMovementLimits();
    }
}

void Stickman::AddToGridOnWin() {
    if (MergeGrid* grid = MergeGrid::instance.Get()) {
        grid->RunToGrid(*this);
    }
}

void Stickman::Footstep() {
    const auto* settings = Settings();
    if (settings == nullptr || !settings->footstepFX) {
        return;
    }
    // Spawned without a parent, so the puff stays on the ground while the stickman runs on.
    engine::Instantiate(*settings->footstepFX,
                        transform().position() + transform().forward() * kFootstepAhead,
                        engine::kIdentityRotation);
}

void Stickman::OnCollisionEnter(const engine::Collision& collision) {
    engine::Collider* otherCollider = collision.collider.Get();
    if (otherCollider == nullptr) {
        return;
    }
    engine::GameObject& other = otherCollider->gameObject();
    if (const Stickman* member = other.GetComponent<Stickman>();
        member != nullptr && member->isParented) {
        // Two members touching is ordinary crowding. Pick-up is therefore handled from the side of
        // the loose stickman.
        if (isParented) {
            return;
        }
        // A collision may come without contact points; the stickman's own position then serves as
        // the centre of the search.
        const Vector3 contact =
            collision.contacts.empty() ? transform().position() : collision.contacts.front().point;
        // A member that has exploded still counts as parented but hangs below nothing, so touching
        // it picks nobody up.
        if (engine::Transform* crowdParent = member->transform().parent()) {
            PickUpAround(contact, *crowdParent);
        }
    }
    HitObstacle(other);
}

void Stickman::PickUpAround(engine::Vector3 contactPoint, engine::Transform& crowdParent) {
    // This stickman gets no call of its own: it joins because its collider is found by the same
    // search. JoinCrowd sets `isParented` at once, so one found through several colliders joins a
    // single time.
    for (engine::Collider* near : engine::Physics::OverlapSphere(contactPoint, kPickUpRadius)) {
        Stickman* picked = near->gameObject().GetComponent<Stickman>();
        if (picked != nullptr && !picked->isParented) {
            JoinCrowd(*picked, crowdParent);
        }
    }
    // One update after the loop serves the whole group.
    StartRoutine(UpdateCrowdWitdhWithDelay());
}

void Stickman::JoinCrowd(Stickman& picked, engine::Transform& crowdParent) {
    picked.PlayAnimation("Run", true);
    // Keeps the world position, so the newcomer joins where it stands without jumping.
    picked.transform().SetParent(&crowdParent, true);
    picked.isParented = true;
    const auto* settings = Settings();
    // The settings supply just the pop-up and the sound; without them the stickman has already
    // joined, silently.
    if (settings == nullptr) {
        return;
    }
    if (settings->popUpFX) {
        engine::GameObject& popUp = engine::Instantiate(
            *settings->popUpFX, picked.transform().position() + engine::kUp * kPopUpHeight,
            engine::kIdentityRotation);
        if (auto* text = popUp.GetComponentInChildren<engine::Text>(true)) {
            text->text = kPickUpText;
        }
    }
    CrowdServices::PlayRandomClip(settings->stickmanPickUpSounds);
}

void Stickman::HitObstacle(engine::GameObject& obstacle) {
    const int trapLayer = engine::LayerMask::NameToLayer("Trap");
    const int fireLayer = engine::LayerMask::NameToLayer("Fire");
    const int layer = obstacle.layer();
    // This also ends the call for ordinary contacts, including the one that has just led to a
    // pick-up.
    if (layer != trapLayer && layer != fireLayer) {
        return;
    }
    Explode(layer == trapLayer ? kTrapColor : kFireColor);
    if (auto* health = GetComponent<Velk::Gameplay::Health>()) {
        health->ApplyDamage(engine::Ref<engine::GameObject>(obstacle), kObstacleDamage);
    }
}

void Stickman::OnTriggerEnter(engine::Collider& other) {
    // Makes the finish count once, even if the stickman touches the trigger again on its way to
    // the grid.
    if (addedToGrid) {
        return;
    }
    if (auto* finish = other.gameObject().GetComponent<RunnerFinish>()) {
        ReachFinish(*finish);
    }
}

void Stickman::ReachFinish(RunnerFinish& finish) {
    // Set before AddToGrid is called, because the sweep there destroys stickmen that have neither
    // this flag nor a crowd.
    addedToGrid = true;
    if (_rigidbody) {
        // Takes the body out of the hands of forces and gravity before the grid receives it.
        _rigidbody->SetIsKinematic(true);
    }
    finish.AddToGrid(*this);
    // The first arrival switches the phase; later ones find Merge already current and do not start
    // it again.
    if (StateManager* phases = StateManager::instance.Get();
        phases != nullptr && phases->gameState != StateManager::GameState::Merge) {
        phases->ChangeGameState(StateManager::GameState::Merge);
    }
    if (const auto* settings = Settings()) {
        CrowdServices::PlayRandomClip(settings->stickmanJumpSounds);
    }
}
