/*
 * Zooms a virtual camera by tweening its framing body's distance. Start checks the components and
 * launches Zoom, which sits out the delay and leaves the rest to a tween.
 */
#include "animations/CameraDistanceAnimation.h"

#include <fmt/format.h>

#include "core/GameError.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/vcam/FramingBody.h"
#include "engine/vcam/VirtualCamera.h"

namespace Velk::Animations {

void CameraDistanceAnimation::Start() {
    engine::FramingBody* body = gameObject().GetComponent<engine::FramingBody>();
    if (gameObject().GetComponent<engine::VirtualCamera>() == nullptr || body == nullptr) {
        throw GameError(fmt::format(
            "CameraDistanceAnimation on '{}' needs a virtual camera with a framing body",
            gameObject().name()));
    }
    _framingBody = body;
    // Only values below zero switch the component off; a delay of 0 still goes through the
    // routine.
    if (_startDelay < 0.0f) {
        SetEnabled(false);
        return;
    }
    StartRoutine(Zoom());
}

engine::Routine CameraDistanceAnimation::Zoom() {
    co_await engine::WaitForSeconds{_startDelay};
    // The body can disappear during the wait, so it is tested again before `*body` is used. The
    // tween's callbacks outlive this routine and repeat the test themselves.
    const engine::Ref<engine::FramingBody> body = _framingBody;
    if (!body) {
        co_return;
    }
    engine::Tweens::Instance()
        .To([body] { return body ? body->CameraDistance() : 0.0f; },
            [body](float distance) {
                if (engine::FramingBody* framing = body.Get()) {
                    framing->SetCameraDistance(distance);
                }
            },
            _to, _duration)
        .SetEase(_ease)
        .SetTarget(*body);
}

}  // namespace Velk::Animations
