/*
 * LateUpdate turns the text's age into a progress from 0 to 1 and derives the height, the alpha
 * and the moment of destruction from it. PlaceLabel runs after the move, so the label follows this
 * frame's position.
 */
#include "game/crowd/PopUpText.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/scene/SceneApi.h"
#include "engine/time/Time.h"

void PopUpText::Reflect(engine::TypeBuilder<PopUpText>& type) {
    type.Field("_label", &PopUpText::_label)
        .Field("_riseHeight", &PopUpText::_riseHeight, 2.0f)
        .Field("_lifetime", &PopUpText::_lifetime, 1.0f);
}

void PopUpText::Start() {
    _start = transform().position();
    PlaceLabel();
}

void PopUpText::LateUpdate() {
    _age += engine::Time::Instance().deltaTime();
    // With a lifetime of 2 and an age of 0.5 this is 0.25: a `_riseHeight` of 2 lifts the text by
    // 0.5 and the alpha is 0.75. A lifetime of 0 skips the division and ends at once.
    const float progress = _lifetime > 0.0f ? std::min(_age / _lifetime, 1.0f) : 1.0f;
    transform().SetPosition(_start + engine::kUp * (_riseHeight * progress));
    if (_label) {
        _label->SetAlpha(1.0f - progress);
    }
    PlaceLabel();
    if (progress >= 1.0f) {
        engine::Destroy(gameObject());
    }
}

// Behind the camera, or with no camera to look through, the label is hidden.
void PopUpText::PlaceLabel() {
    if (!_label) {
        return;
    }
    const engine::Camera* camera = engine::Camera::main();
    // The depth of -1 lets the single test on `z` cover a missing camera too.
    const engine::Vector3 screen = camera != nullptr
                                       ? camera->WorldToScreenPoint(transform().position())
                                       : engine::Vector3(0.0f, 0.0f, -1.0f);
    const bool visible = screen.z > 0.0f;
    _label->SetEnabled(visible);
    if (visible) {
        _label->transform().SetPosition(engine::Vector3(screen.x, screen.y, 0.0f));
    }
}
