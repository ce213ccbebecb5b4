/*
 * Works on two lists of references, `_rbs` and `_colliders`, which come from the reflected fields
 * or from Fetch; the bulk setters walk them and skip entries that are empty. PushAway runs as a
 * routine: find the character's parts if needed, make the bodies dynamic and stop the animator,
 * wait, push, then fade if a duration is set. Delete searches the hierarchy afresh and so does not
 * depend on the lists.
 */
#include "game/crowd/RagdollOperations.h"

#include <exception>

#include "engine/base/Log.h"
#include "engine/physics/Joint.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneApi.h"
#include "engine/tween/Tweens.h"
#include "utilities/GameplaySugar.h"
#include "utilities/VelkMath.h"

namespace Velk {
namespace {

// Below this length a push direction has no usable heading, and dividing by it could give huge or
// undefined components.
constexpr float kNoDirection = 1e-5f;

// The character the ragdoll belongs to: the parent of its root bone, or the ragdoll itself when it
// stands alone.
engine::GameObject& CharacterOf(const engine::Component& ragdoll) {
    const engine::Transform* parent = ragdoll.transform().parent();
    return parent != nullptr ? parent->gameObject() : ragdoll.gameObject();
}

}  // namespace

void RagdollOperations::Reflect(engine::TypeBuilder<RagdollOperations>& type) {
    type.Base<SmartScript>()
        .Field("pullAwayForce", &RagdollOperations::pullAwayForce, engine::Vector2(0.0f))
        .Field("_initialOffset", &RagdollOperations::_initialOffset, engine::Vector3(0.0f))
        .Field("_forceMode", &RagdollOperations::_forceMode, engine::ForceMode::Impulse)
        .Field("_pushOnly", &RagdollOperations::_pushOnly)
        .Field("_pushAwayForceDelay", &RagdollOperations::_pushAwayForceDelay, 0.1f)
        .Field("_fadeAwayDuration", &RagdollOperations::_fadeAwayDuration, 0.0f)
        .Field("_fadeAwayColor", &RagdollOperations::_fadeAwayColor,
               engine::Color(1.0f, 1.0f, 1.0f, 1.0f))
        .Field("_renderer", &RagdollOperations::_renderer)
        .Field("_animator", &RagdollOperations::_animator)
        .Field("_massFactor", &RagdollOperations::_massFactor, 1.0f)
        .Field("_rbs", &RagdollOperations::_rbs)
        .Field("_colliders", &RagdollOperations::_colliders)
        .Operation("PushAway", &RagdollOperations::PushAway)
        .Operation("Fetch", &RagdollOperations::Fetch)
        .Operation("FixProjection", &RagdollOperations::FixProjection)
        .Operation("UpdateMass", &RagdollOperations::UpdateMass)
        .Operation("ToggleKinematic", &RagdollOperations::ToggleKinematic)
        .Operation("IsKinematic", &RagdollOperations::IsKinematic)
        .Operation("ToggleGravity", &RagdollOperations::ToggleGravity)
        .Operation("UseGravity", &RagdollOperations::UseGravity)
        .Operation("ToggleColliders", &RagdollOperations::ToggleColliders)
        .Operation("IsTrigger", &RagdollOperations::IsTrigger)
        .Operation("Delete", &RagdollOperations::Delete);
}

void RagdollOperations::Start() {
    // Added to the position as it stands, so a second run would shift the ragdoll again.
    transform().SetPosition(transform().position() + _initialOffset);
}

void RagdollOperations::PushAway(engine::Ref<engine::Transform> from) {
    StartRoutine(PushAwayRoutine(std::move(from)));
}

// `from` is taken by value because the routine outlives the call: a reference to the caller's
// variable could dangle after the wait. The catch turns a failure into a log entry, so it does not
// leave the routine.
engine::Routine RagdollOperations::PushAwayRoutine(engine::Ref<engine::Transform> from) {
    try {
        // The renderer stands for both lookups: when it is already set, `_animator` is taken as it
        // is and has to be set as well for Loosen to stop the animation.
        if (!_renderer) {
            FindCharacterParts();
        }
        // Comes before the check of `from`, which is why the bodies are released even when there
        // is nothing to be pushed away from.
        Loosen();
        if (!from) {
            throw GameError("RagdollOperations on '" + name() +
                            "': the one to push away from is gone");
        }
        // Measured before the wait: afterwards the loosened ragdoll has moved and `from` may be
        // gone, and neither changes the push.
        const engine::Vector3 direction = transform().position() - from->position();
        co_await engine::WaitForSeconds{_pushAwayForceDelay};
        Push(direction);
        if (_fadeAwayDuration > 0.0f) {
            FadeAway();
        }
    } catch (const std::exception& error) {
        engine::Log::Error(error.what());
    }
}

void RagdollOperations::FindCharacterParts() {
    // The renderer is searched downwards from the character, because its meshes need not lie below
    // the root bone; the animator is searched upwards from here.
    _renderer = CharacterOf(*this).GetComponentInChildren<engine::MeshRenderer>();
    _animator = GetComponentInParent<engine::Animator>();
}

void RagdollOperations::Loosen() {
    for (const engine::Ref<engine::Rigidbody>& body : _rbs) {
        if (body) {
            body->SetIsKinematic(false);
        }
    }
    // A running animator would go on posing the bones that the physics now has to move.
    if (_animator) {
        _animator->SetEnabled(false);
    }
}

void RagdollOperations::Push(engine::Vector3 direction) {
    const float length = glm::length(direction);
    // A direction of (3, 0, 4) has length 5 and gives (0.6, 0, 0.8), so distance does not affect
    // the strength; a drawn strength of 10 makes the force (6, 0, 8). When both positions coincide
    // the unit is zero and so is the push.
    const engine::Vector3 unit = length > kNoDirection ? direction / length : engine::Vector3(0.0f);
    const auto push = [&](engine::Rigidbody& body) {
        body.AddForce(unit * Utilities::VelkMath::RandomFloat(pullAwayForce), _forceMode);
    };
    // A chosen body takes the whole push; the others are loosened but get no force of their own.
    if (_pushOnly) {
        push(*_pushOnly);
        return;
    }
    for (const engine::Ref<engine::Rigidbody>& body : _rbs) {
        if (body) {
            push(*body);
        }
    }
}

// The character is drawn in parts (head, limbs, tools), so every part fades, not the first one
// alone.
void RagdollOperations::FadeAway() {
    // `_renderer` serves here as a sign that the character has something to fade; the parts
    // themselves are searched again below.
    if (!_renderer) {
        return;
    }
    engine::Tweens& tweens = engine::Tweens::Instance();
    for (engine::MeshRenderer* part :
         CharacterOf(*this).GetComponentsInChildren<engine::MeshRenderer>(true)) {
        // The tween runs on after this method returns, so both callbacks hold a Ref and test it: a
        // part destroyed halfway is skipped instead of being reached through a dead pointer.
        const engine::Ref<engine::MeshRenderer> faded(part);
        tweens
            .To(
                [faded] {
                    return faded ? faded->material().GetColor("_Color") : engine::Color(0.0f);
                },
                [faded](engine::Color color) {
                    if (faded) {
                        faded->material().SetColor("_Color", color);
                    }
                },
                _fadeAwayColor, _fadeAwayDuration)
            .SetTarget(*part);
    }
}

void RagdollOperations::Fetch() {
    // Emptied first, so fetching again replaces the entries instead of doubling them. Doubled
    // bodies would be pushed twice and toggled back to where they were.
    _rbs.clear();
    _colliders.clear();
    for (engine::Rigidbody* body : GetComponentsInChildren<engine::Rigidbody>(true)) {
        _rbs.emplace_back(body);
    }
    for (engine::Collider* collider : GetComponentsInChildren<engine::Collider>(true)) {
        _colliders.emplace_back(collider);
    }
    FixProjection();
}

void RagdollOperations::FixProjection() {}

void RagdollOperations::UpdateMass() {
    for (const engine::Ref<engine::Rigidbody>& body : _rbs) {
        if (body) {
            // Scales the current mass, so calls compound: with a factor of 2, two calls take a
            // mass of 3 to 12.
            body->SetMass(body->mass() * _massFactor);
        }
    }
}

void RagdollOperations::ToggleKinematic() {
    for (const engine::Ref<engine::Rigidbody>& body : _rbs) {
        if (body) {
            // Each body flips from its own state, so a mixed set stays mixed; IsKinematic brings
            // them all to one state.
            body->SetIsKinematic(!body->isKinematic());
        }
    }
}

// A setter in spite of its name: it returns nothing and gives the listed bodies the same state,
// whatever they had.
void RagdollOperations::IsKinematic(bool state) {
    for (const engine::Ref<engine::Rigidbody>& body : _rbs) {
        if (body) {
            body->SetIsKinematic(state);
        }
    }
}

void RagdollOperations::ToggleGravity() {
    for (const engine::Ref<engine::Rigidbody>& body : _rbs) {
        if (body) {
            body->SetUseGravity(!body->useGravity());
        }
    }
}

void RagdollOperations::UseGravity(bool state) {
    for (const engine::Ref<engine::Rigidbody>& body : _rbs) {
        if (body) {
            body->SetUseGravity(state);
        }
    }
}

void RagdollOperations::ToggleColliders() {
    for (const engine::Ref<engine::Collider>& collider : _colliders) {
        if (collider) {
            // Flips the trigger flag and leaves the collider enabled: as a trigger it still
            // reports overlaps but no longer blocks anything.
            collider->SetIsTrigger(!collider->isTrigger());
        }
    }
}

void RagdollOperations::IsTrigger(bool state) {
    for (const engine::Ref<engine::Collider>& collider : _colliders) {
        if (collider) {
            collider->SetIsTrigger(state);
        }
    }
}

void RagdollOperations::ChangeLayer(engine::LayerMask layer) {
    // A power of two shares no bit with the number just below it: 8 & 7 is 0 and passes, while 12
    // & 11 is 8 and is refused. Zero would pass that test as well, so it is ruled out separately.
    const bool singleLayer = layer.value != 0 && (layer.value & (layer.value - 1)) == 0;
    if (!singleLayer) {
        engine::Log::Error("RagdollOperations on '{}': the mask {:#x} names no single layer",
                           name(), layer.value);
        return;
    }
    const int index = Utilities::GameplaySugar::ToLayer(static_cast<int>(layer.value));
    for (const engine::Ref<engine::Collider>& collider : _colliders) {
        if (collider) {
            collider->gameObject().SetLayer(index);
        }
    }
}

void RagdollOperations::Delete() {
    // Joints first: they hold on to the bodies they join.
    for (engine::Joint* joint : GetComponentsInChildren<engine::Joint>(true)) {
        engine::Destroy(*joint);
    }
    for (engine::Collider* collider : GetComponentsInChildren<engine::Collider>(true)) {
        engine::Destroy(*collider);
    }
    for (engine::Rigidbody* body : GetComponentsInChildren<engine::Rigidbody>(true)) {
        engine::Destroy(*body);
    }
}

}  // namespace Velk
