// Zooms the virtual camera on its own object once: after `_startDelay` seconds of game time its
// framing body's camera distance goes from where it is to `_to` over `_duration` with `_ease`. A
// negative delay switches the animation off.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Reflection.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine {
class FramingBody;
}

namespace Velk::Animations {

class CameraDistanceAnimation : public engine::Component {
    DELVE_TYPE(CameraDistanceAnimation)
public:
    float _startDelay = 0.0f;
    float _to = 10.0f;
    float _duration = 1.0f;
    engine::Ease _ease = engine::Ease::Linear;

    static void Reflect(engine::TypeBuilder<CameraDistanceAnimation>& type) {
        type.Field("_startDelay", &CameraDistanceAnimation::_startDelay, 0.0f)
            .Field("_to", &CameraDistanceAnimation::_to, 10.0f)
            .Field("_duration", &CameraDistanceAnimation::_duration, 1.0f)
            .Field("_ease", &CameraDistanceAnimation::_ease, engine::Ease::Linear);
    }

protected:
    // Throws GameError when the object has no virtual camera with a framing body.
    void Start() override;

private:
    engine::Routine Zoom();

    engine::Ref<engine::FramingBody> _framingBody;
};

}  // namespace Velk::Animations
