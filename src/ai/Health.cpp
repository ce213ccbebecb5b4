/*
 * Keeps an object's hit points and carries out its death. Point changes go through SetPoints,
 * which raises PointsChanged; ApplyDamage then either raises Damaged or raises Died and hands over
 * to Die. Die picks one style, and the grey and immediate ones end in DieNow, which destroys the
 * object. Work that outlives a call runs in tweens, which hold Refs and check them, since the
 * object may be gone by then.
 */
#include "ai/Health.h"

#include <algorithm>

#include "core/CommonGameplayFacade.h"
#include "core/GameError.h"
#include "engine/base/Log.h"
#include "engine/physics/Joint.h"
#include "engine/scene/SceneApi.h"
#include "engine/tween/Tweens.h"
#include "game/crowd/RagdollOperations.h"

namespace Velk::Gameplay {
namespace {

constexpr engine::Color kBlinkColor{1.0f, 1.0f, 1.0f, 1.0f};

engine::Tween TweenColor(engine::MeshRenderer& renderer, engine::Color to, float seconds) {
    // The lambdas run on later frames, so they hold a Ref and test it rather than keep the
    // reference, which would dangle once the renderer is destroyed.
    const engine::Ref<engine::MeshRenderer> target(renderer);
    return engine::Tweens::Instance()
        .To(
            [target] {
                return target ? target->material().GetColor(engine::Material::kColorProperty)
                              : engine::Color{};
            },
            [target](engine::Color value) {
                if (target) {
                    target->material().SetColor(engine::Material::kColorProperty, value);
                }
            },
            to, seconds)
        .SetTarget(renderer);
}

}  // namespace

void Health::Reflect(engine::TypeBuilder<Health>& type) {
    // The current points are not registered: they come from _maxPoints in Awake. Heal is the one
    // operation content can call.
    type.Base<Core::SmartScript>()
        .Field("_maxPoints", &Health::_maxPoints, 100.0f)
        .Field("_isBlinkOnDamage", &Health::_isBlinkOnDamage, false)
        .Field("_isGrayOnDie", &Health::_isGrayOnDie, false)
        .Field("_isRagdollDeath", &Health::_isRagdollDeath, false)
        .Field("_hitEffect", &Health::_hitEffect)
        .Field("_deathEffect", &Health::_deathEffect)
        .Operation("Heal", &Health::Heal);
}

// Until this runs the current points are 0, so IsAlive is false and ApplyDamage does nothing.
void Health::Awake() {
    SetPoints(_maxPoints);
    _renderer = GetComponentInChildren<engine::MeshRenderer>(true);
}

void Health::SetPoints(float points) {
    _currentPoints = points;
    _debugCurrentPoints = points;
    PointsChanged.Invoke();
}

void Health::ApplyDamage(engine::Ref<engine::GameObject> attacker, float damagePoints) {
    // Written as a negated comparison so that NaN is refused along with zero and negatives.
    if (!(damagePoints > 0.0f)) {
        throw GameError(kDamageNotPositive);
    }
    // Further hits on a dead object stop here, so they do not raise Died or start a second death.
    if (_currentPoints <= 0.0f) {
        return;
    }
    // The result is not clamped: 70 points less 100 leaves -30, and PointsChanged listeners see
    // that value. They also run before _lastAttacker is updated, while Died and Damaged listeners
    // run after it.
    SetPoints(_currentPoints - damagePoints);
    _lastAttacker = attacker;
    if (_currentPoints <= 0.0f) {
        // Listeners are told first, while the object has not yet been destroyed or turned into a
        // ragdoll. A fatal hit skips the hit effect, the blink and Damaged.
        Died.Invoke();
        Die();
        return;
    }
    SpawnEffect(_hitEffect);
    if (_isBlinkOnDamage) {
        Blink();
    }
    Damaged.Invoke();
}

void Health::Heal(float healPoints) {
    if (!(healPoints > 0.0f)) {
        throw GameError(kHealNotPositive);
    }
    // With 90 of 100 points, healing 30 gives min(120, 100) = 100.
    SetPoints(std::min(_currentPoints + healPoints, _maxPoints));
}

void Health::SetMaxPoints(float newMaxPoints, bool needRefill) {
    if (!(newMaxPoints > 0.0f)) {
        throw GameError(kMaxNotPositive);
    }
    // Stored before the refill, so PointsChanged listeners that read MaxPoints get the new
    // maximum. Without a refill the current points stay as they are and no event is raised.
    _maxPoints = newMaxPoints;
    if (needRefill) {
        SetPoints(newMaxPoints);
    }
}

void Health::Die() {
    if (_isRagdollDeath) {
        DieAsRagdoll();
    } else if (_isGrayOnDie) {
        DieGrey();
    } else {
        DieNow();
    }
}

// A body without a ragdoll cannot fall as one: it dies in its next style instead, so that it
// dies all the same.
void Health::DieAsRagdoll() {
    auto* ragdoll = GetComponentInChildren<RagdollOperations>(true);
    if (ragdoll == nullptr) {
        engine::Log::Error("Health on '{}' dies as a ragdoll but has no RagdollOperations", name());
        if (_isGrayOnDie) {
            DieGrey();
        } else {
            DieNow();
        }
        return;
    }
    WakeRagdoll(*ragdoll);
    // Null when the damage had no attacker or the attacker is gone; PushAway then gets an empty
    // Ref. Nothing on this path calls DieNow, so this class neither spawns the death effect nor
    // destroys the object.
    engine::GameObject* attacker = _lastAttacker.Get();
    ragdoll->PushAway(attacker != nullptr ? engine::Ref<engine::Transform>(attacker->transform())
                                          : engine::Ref<engine::Transform>());
}

// A ragdoll may sleep outside the physics while its owner lives (a stickman's does, so that a
// crowd costs one body per member): its bodies, colliders and joints are switched on as it dies,
// the bodies still kinematic at the pose of the moment, and the push lets them go.
void Health::WakeRagdoll(RagdollOperations& ragdoll) {
    for (const engine::Ref<engine::Rigidbody>& body : ragdoll.rbs()) {
        if (body) {
            body->SetEnabled(true);
        }
    }
    for (const engine::Ref<engine::Collider>& collider : ragdoll.colliders()) {
        if (collider) {
            collider->SetEnabled(true);
        }
    }
    for (engine::Joint* joint : ragdoll.GetComponentsInChildren<engine::Joint>(true)) {
        joint->SetEnabled(true);
    }
}

void Health::DieGrey() {
    const Core::GameplaySettings* settings = Core::CommonGameplayFacade::_gameData();
    // Default settings stand in when the game data has none, so a grey death still runs.
    const Core::GameplaySettings fallback;
    const Core::GameplaySettings& death = settings != nullptr ? *settings : fallback;
    if (_renderer) {
        TweenColor(*_renderer, death.grayDeathColor, death.grayDeathDuration);
    }
    const engine::Ref<Health> self(this);
    // The wait starts together with the colour tween, not after it. With a grayCorpseLifetime of
    // 2, shrinking starts at 2 seconds and DieNow follows at about 2.3.
    engine::Tweens::Instance()
        .DelayedCall(death.grayCorpseLifetime,
                     [self] {
                         if (self) {
                             engine::Tweens::Instance()
                                 .Scale(self->transform(), 0.0f, kShrinkSeconds)
                                 .OnComplete([self] {
                                     if (self) {
                                         self->DieNow();
                                     }
                                 });
                         }
                     })
        .SetTarget(gameObject());
}

void Health::DieNow() {
    // Spawned before Destroy, because the effect takes its position and rotation from this object.
    SpawnEffect(_deathEffect);
    engine::Destroy(gameObject());
}

void Health::Blink() {
    if (_renderer) {
        // Two Yoyo loops go to white and back, 0.2 seconds each way.
        TweenColor(*_renderer, kBlinkColor, kBlinkSeconds).SetLoops(2, engine::LoopType::Yoyo);
    }
}

void Health::SpawnEffect(const engine::Ref<engine::GameObject>& effect) const {
    if (effect) {
        engine::Instantiate(*effect, transform().position(), transform().rotation());
    }
}

}  // namespace Velk::Gameplay
