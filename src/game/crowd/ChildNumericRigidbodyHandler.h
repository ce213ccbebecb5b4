// Holds a stack of kinematic bodies below its object and lets a chosen number of them fall,
// counted from the start of the list or from its end. Holds Refs only: the bodies belong to the
// objects below.
#pragma once

#include <functional>
#include <vector>

#include "core/SmartScript.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Reflection.h"

namespace Velk {

class ChildNumericRigidbodyHandler : public Core::SmartScript {
    DELVE_TYPE(ChildNumericRigidbodyHandler)
public:
    // The number of direct children of the object.
    int ChildCount() const;

    // Releases the first `value` bodies (clamped to [0, count]), from the end of the list when
    // `_isFromTop` is set: `predicate` (when given) sees each body first, then a kinematic body
    // becomes dynamic. An empty list is first filled with the bodies below the object.
    void SetNonKinematicCount(int value,
                              const std::function<void(engine::Rigidbody&)>& predicate = {});

    const std::vector<engine::Ref<engine::Rigidbody>>& children() const { return _children; }

    static void Reflect(engine::TypeBuilder<ChildNumericRigidbodyHandler>& type) {
        type.Base<SmartScript>()
            .Field("_isFromTop", &ChildNumericRigidbodyHandler::_isFromTop, false)
            .Field("_children", &ChildNumericRigidbodyHandler::_children)
            .Operation("SetNonKinematicCount", &ChildNumericRigidbodyHandler::ReleaseCount);
    }

protected:
    // The bodies already listed start kinematic.
    void Awake() override;

private:
    void ReleaseCount(int value) { SetNonKinematicCount(value); }

    bool _isFromTop = false;
    std::vector<engine::Ref<engine::Rigidbody>> _children;
};

}  // namespace Velk
