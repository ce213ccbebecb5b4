// Base of the components that act on a click of the VelkButton on their own object: while the
// listener is active, every click of that button calls OnClick once. A listener on an object
// without a VelkButton fails when it becomes active.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Reflection.h"
#include "ui/VelkButton.h"

namespace Velk::UI {

class VelkButtonListener : public engine::Component {
    DELVE_TYPE(VelkButtonListener)
public:
    // The button found when the listener last became active (null before that).
    VelkButton* Button() const { return _button.Get(); }

    virtual void OnClick() = 0;

protected:
    // Subclasses replacing these must call them to keep the subscription.
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Ref<VelkButton> _button;
    engine::Subscription _clickSubscription;
};

}  // namespace Velk::UI
