// One dot of a DotView row: shows its "on" body when filled and its "off" body when empty, and
// punches the body it shows, except during the first 0.1 seconds after it woke so that the first
// drawing of a row is quiet.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Reflection.h"

namespace Velk::UI {

class Dot : public engine::Component {
    DELVE_TYPE(Dot)
public:
    static constexpr float kQuietSeconds = 0.1f;

    engine::Ref<engine::GameObject> _onBody;
    engine::Ref<engine::GameObject> _offBody;
    float _timeSinceStart = 0.0f;

    static void Reflect(engine::TypeBuilder<Dot>& type) {
        type.Field("_onBody", &Dot::_onBody).Field("_offBody", &Dot::_offBody);
    }

    void SetIsFilled(bool filled);

protected:
    // The quiet period counts from waking rather than from the first frame: the row draws its
    // dots when it becomes active, which comes before their first frame and, for dots below the
    // row, before they wake.
    void Awake() override;

private:
    bool _woken = false;
};

}  // namespace Velk::UI
