// Sits on the root bone of a character's ragdoll (a hierarchy of jointed bodies below the
// character's root). While the character lives its bodies are kinematic and follow the animation;
// PushAway lets them go for good and throws them away from an attacker. The rest are authoring
// tools that set every body or collider of the ragdoll at once. Holds Refs only: the bodies belong
// to their bones.
#pragma once

#include <vector>

#include "core/SmartScript.h"
#include "engine/anim/Animator.h"
#include "engine/math/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Reflection.h"

namespace Velk {

class RagdollOperations : public Core::SmartScript {
    DELVE_TYPE(RagdollOperations)
public:
    engine::Vector2 pullAwayForce{0.0f};

    // Loosens the ragdoll and, `_pushAwayForceDelay` seconds later, pushes every body (or only
    // `_pushOnly`) away from `from`, each with its own strength from `pullAwayForce`. Returns at
    // once. A `from` that is gone is an error in the log: the ragdoll falls without a push.
    void PushAway(engine::Ref<engine::Transform> from);

    // `_rbs` and `_colliders` become every body and collider of the ragdoll, inactive ones too.
    void Fetch();
    // Our joints hold their bodies together by the solver alone and have no projection to turn
    // on, so there is nothing to fix: kept so that authoring steps calling it still run.
    void FixProjection();
    void UpdateMass();
    void ToggleKinematic();
    void IsKinematic(bool state);
    void ToggleGravity();
    void UseGravity(bool state);
    void ToggleColliders();
    void IsTrigger(bool state);
    // Moves the object of every collider to the layer `layer` names; a mask that names no single
    // layer is refused (logged).
    void ChangeLayer(engine::LayerMask layer);
    // Destroys every joint, collider and body of the ragdoll: they leave the physics at once and
    // are freed at the end of the frame.
    void Delete();

    const std::vector<engine::Ref<engine::Rigidbody>>& rbs() const { return _rbs; }
    const std::vector<engine::Ref<engine::Collider>>& colliders() const { return _colliders; }

    static void Reflect(engine::TypeBuilder<RagdollOperations>& type);

protected:
    void Start() override;

private:
    engine::Routine PushAwayRoutine(engine::Ref<engine::Transform> from);
    // The character's renderer and animator, looked up at the first push.
    void FindCharacterParts();
    void Loosen();
    void Push(engine::Vector3 direction);
    void FadeAway();

    engine::Vector3 _initialOffset{0.0f};
    engine::ForceMode _forceMode = engine::ForceMode::Impulse;
    engine::Ref<engine::Rigidbody> _pushOnly;
    // Better to have some delay: the physics takes the bodies as dynamic before they are pushed.
    float _pushAwayForceDelay = 0.1f;
    float _fadeAwayDuration = 0.0f;
    engine::Color _fadeAwayColor{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Ref<engine::MeshRenderer> _renderer;
    engine::Ref<engine::Animator> _animator;
    float _massFactor = 1.0f;
    std::vector<engine::Ref<engine::Rigidbody>> _rbs;
    std::vector<engine::Ref<engine::Collider>> _colliders;
};

}  // namespace Velk
