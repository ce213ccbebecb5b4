// Hit points of anything that can be damaged or killed, and how it dies: as a ragdoll pushed away
// from its attacker, by turning grey and shrinking away, or at once (with an optional effect).
// Lives on the object it keeps alive; holds Refs only.
#pragma once

#include "core/SmartScript.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Event.h"
#include "engine/scene/Reflection.h"

namespace Velk {
class RagdollOperations;
}  // namespace Velk

namespace Velk::Gameplay {

class Health : public Core::SmartScript {
    DELVE_TYPE(Health)
public:
    static constexpr const char* kDamageNotPositive = "Damage points should be positive!";
    static constexpr const char* kHealNotPositive = "Heal points should be positive!";
    static constexpr const char* kMaxNotPositive = "Max points should be positive!";
    static constexpr float kBlinkSeconds = 0.2f;
    static constexpr float kShrinkSeconds = 0.3f;

    engine::Event<> Died;
    engine::Event<> Damaged;
    engine::Event<> PointsChanged;

    // Takes `damagePoints` (above zero, else GameError) off the living; reaching zero dies in the
    // first style that applies: ragdoll, grey, or at once.
    void ApplyDamage(engine::Ref<engine::GameObject> attacker, float damagePoints);
    // Adds `healPoints` (above zero, else GameError), up to the maximum. Does not revive.
    void Heal(float healPoints);
    // `newMaxPoints` above zero, else GameError; `needRefill` fills the points up to it.
    void SetMaxPoints(float newMaxPoints, bool needRefill = false);

    engine::GameObject* LastAttacker() const { return _lastAttacker.Get(); }
    float CurrentPoints() const { return _currentPoints; }
    float MaxPoints() const { return _maxPoints; }
    bool IsAlive() const { return _currentPoints > 0.0f; }

    static void Reflect(engine::TypeBuilder<Health>& type);

protected:
    void Awake() override;

private:
    void SetPoints(float points);
    void Die();
    void DieAsRagdoll();
    static void WakeRagdoll(RagdollOperations& ragdoll);
    void DieGrey();
    void DieNow();
    void Blink();
    void SpawnEffect(const engine::Ref<engine::GameObject>& effect) const;

    float _maxPoints = 100.0f;
    float _debugCurrentPoints = 0.0f;
    bool _isBlinkOnDamage = false;
    bool _isGrayOnDie = false;
    bool _isRagdollDeath = false;
    engine::Ref<engine::GameObject> _hitEffect;
    engine::Ref<engine::GameObject> _deathEffect;
    engine::Ref<engine::GameObject> _lastAttacker;
    float _currentPoints = 0.0f;
    engine::Ref<engine::MeshRenderer> _renderer;
};

}  // namespace Velk::Gameplay
