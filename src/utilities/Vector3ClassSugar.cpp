#include "utilities/Vector3ClassSugar.h"

#include "core/GameError.h"

namespace Velk::Utilities {
namespace {

using engine::Ref;
using engine::Transform;
using engine::Vector3;

void RequireTarget(const Ref<Transform>& target) {
    if (!target) {
        throw GameError("Value cannot be null (target)");
    }
}

template <Vector3 (Transform::*Get)() const, void (Transform::*Set)(Vector3)>
Vector3ClassSugar::Vector3Class ViewOf(Ref<Transform> target) {
    RequireTarget(target);
    return {[target] { return ((*target).*Get)(); },
            [target](Vector3 value) { ((*target).*Set)(value); }};
}

}  // namespace

Vector3ClassSugar::Vector3Class Vector3ClassSugar::Position(Ref<Transform> target) {
    return ViewOf<&Transform::position, &Transform::SetPosition>(target);
}

Vector3ClassSugar::Vector3Class Vector3ClassSugar::LocalPosition(Ref<Transform> target) {
    return ViewOf<&Transform::localPosition, &Transform::SetLocalPosition>(target);
}

Vector3ClassSugar::Vector3Class Vector3ClassSugar::Euler(Ref<Transform> target) {
    return ViewOf<&Transform::eulerAngles, &Transform::SetEulerAngles>(target);
}

Vector3ClassSugar::Vector3Class Vector3ClassSugar::LocalEuler(Ref<Transform> target) {
    return ViewOf<&Transform::localEulerAngles, &Transform::SetLocalEulerAngles>(target);
}

}  // namespace Velk::Utilities
