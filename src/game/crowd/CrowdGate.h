// A gate across the track: a trigger volume that raises its designer-wired callbacks (the crowd's
// arithmetic, "+10", "x2", ...) when the first member of the running crowd runs into it. Stickmen
// standing free on the track, exploded ones and those already on the grid do not open it. With
// `_once` (the default) the gate works for one crowd pass only. References nothing but its wiring.
#pragma once

#include "engine/physics/PhysicsListener.h"
#include "engine/scene/Callbacks.h"
#include "engine/scene/Reflection.h"

class CrowdGate : public engine::Component, public engine::PhysicsListener {
    DELVE_TYPE(CrowdGate)
public:
    engine::Callbacks onCrowdEnter;
    bool _once = true;

    // Whether the crowd has opened the gate since the scene started.
    bool passed() const { return passed_; }

    void OnTriggerEnter(engine::Collider& other) override;

    static void Reflect(engine::TypeBuilder<CrowdGate>& type) {
        type.Field("onCrowdEnter", &CrowdGate::onCrowdEnter)
            .Field("_once", &CrowdGate::_once, true);
    }

private:
    bool passed_ = false;
};
