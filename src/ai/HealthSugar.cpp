/*
 * Kills by dealing damage to a Health where one is found, and otherwise by destroying the target.
 * KillSelf is Kill with the target as its own killer.
 */
#include "ai/HealthSugar.h"

#include "ai/Health.h"
#include "engine/scene/SceneApi.h"
#include "engine/tween/Tweens.h"

namespace Velk::Utilities {

void HealthSugar::Kill(engine::GameObject& target, engine::Ref<engine::GameObject> killer,
                       float delay, bool checkHierarchy) {
    Gameplay::Health* health = target.GetComponent<Gameplay::Health>();
    if (health == nullptr && checkHierarchy) {
        // The object that dies is the one holding the Health found, which may be a child or parent
        // of target.
        health = target.GetComponentInChildren<Gameplay::Health>();
        if (health == nullptr) {
            health = target.GetComponentInParent<Gameplay::Health>();
        }
    }
    if (health == nullptr) {
        engine::Destroy(target, delay);
        return;
    }
    const engine::Ref<Gameplay::Health> victim(health);
    engine::Tweens::Instance()
        .DelayedCall(delay,
                     [victim, killer] {
                         if (victim) {
                             // The maximum is read when the delay ends, so a change made meanwhile
                             // counts. A victim at 70 of 100 drops to -30 and dies.
                             victim->ApplyDamage(killer, victim->MaxPoints());
                         }
                     })
        .SetTarget(*health);
}

void HealthSugar::KillSelf(engine::GameObject& target, float delay, bool checkHierarchy) {
    Kill(target, engine::Ref<engine::GameObject>(target), delay, checkHierarchy);
}

}  // namespace Velk::Utilities
