/*
 * Lets one stickman's contact stand for the whole crowd's passage.
 */
#include "game/crowd/CrowdGate.h"

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "game/crowd/Stickman.h"

void CrowdGate::OnTriggerEnter(engine::Collider& other) {
    if (_once && passed_) {
        return;
    }
    const Stickman* runner = other.gameObject().GetComponentInParent<Stickman>();
    if (runner == nullptr || !runner->isParented || runner->isRagdolling() || runner->addedToGrid) {
        return;
    }
    // Set before the callbacks run, so a contact raised during them already finds it.
    passed_ = true;
    onCrowdEnter.Invoke();
}
