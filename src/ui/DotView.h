// A row of dots showing a count: the first `count` dots filled, the rest empty, redrawn whenever
// the tracked count changes while the view is active. A subclass says which count it follows.
// The dots are the Dot components in the view's active hierarchy, in hierarchy order, collected
// each time the view becomes active.
#pragma once

#include <vector>

#include "core/TrackableValue.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Reflection.h"
#include "ui/Dot.h"

namespace Velk::UI {

class DotView : public engine::Component {
    DELVE_TYPE(DotView)
public:
    std::vector<engine::Ref<Dot>> _dots;

    // The count shown; it should not exceed the number of dots.
    virtual Core::TrackableValue<int>* Trackable() = 0;

    // A count above the number of dots fills them all and logs the mistake; one below zero
    // fills none.
    void Redraw(int count);

protected:
    // Subclasses replacing these must call them to keep following the count.
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Subscription _countSubscription;
};

}  // namespace Velk::UI
