/*
 * Builds per-axis views from one template that takes a getter and a setter member function as
 * compile-time arguments, so the public factories differ only in the pair they name. A null target
 * is refused while the view is being made; after that the view's two closures do all the work.
 */
#include "utilities/Vector3ClassSugar.h"

#include "core/GameError.h"

namespace Velk::Utilities {
namespace {

using engine::Ref;
using engine::Transform;
using engine::Vector3;

template <class Target>
void RequireTarget(const Ref<Target>& target) {
    if (!target) {
        throw GameError("Value cannot be null (target)");
    }
}

template <class Target, Vector3 (Target::*Get)() const, void (Target::*Set)(Vector3)>
Vector3ClassSugar::Vector3Class ViewOf(Ref<Target> target) {
    RequireTarget(target);
    // Each closure captures its own copy of the Ref, so the view outlives this call. No vector is
    // cached: a read after the target moved sees the new value.
    return {[target] { return ((*target).*Get)(); },
            [target](Vector3 value) { ((*target).*Set)(value); }};
}

}  // namespace

Vector3ClassSugar::Vector3Class Vector3ClassSugar::Position(Ref<Transform> target) {
    return ViewOf<Transform, &Transform::position, &Transform::SetPosition>(target);
}

Vector3ClassSugar::Vector3Class Vector3ClassSugar::LocalPosition(Ref<Transform> target) {
    return ViewOf<Transform, &Transform::localPosition, &Transform::SetLocalPosition>(target);
}

Vector3ClassSugar::Vector3Class Vector3ClassSugar::Euler(Ref<Transform> target) {
    return ViewOf<Transform, &Transform::eulerAngles, &Transform::SetEulerAngles>(target);
}

Vector3ClassSugar::Vector3Class Vector3ClassSugar::LocalEuler(Ref<Transform> target) {
    return ViewOf<Transform, &Transform::localEulerAngles, &Transform::SetLocalEulerAngles>(target);
}

Vector3ClassSugar::Vector3Class Vector3ClassSugar::Velocity(Ref<engine::Rigidbody> target) {
    return ViewOf<engine::Rigidbody, &engine::Rigidbody::velocity, &engine::Rigidbody::SetVelocity>(
        target);
}

}  // namespace Velk::Utilities
