/*
 * Keeps a hand image at the pointer position plus an offset and animates it on the frames when a
 * press starts or ends. Two independent tweens run at a time: the scale acts on the hand's
 * transform, the fade on its image. `Start` caches the transform that `Update` depends on, so
 * without a hand image nothing happens.
 */
#include "game/phases/FingerCursor.h"

#include "engine/render/Camera.h"
#include "engine/scene/SceneApi.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "utilities/VelkInput.h"

void FingerCursor::Reflect(engine::TypeBuilder<FingerCursor>& type) {
    using F = FingerCursor;
    type.Field("_hand", &F::_hand)
        .Field("_followOffset", &F::_followOffset)
        .Field("_isAlwaysVisible", &F::_isAlwaysVisible, false)
        .Field("_scaleDuration", &F::_scaleDuration, 0.2f)
        .Field("_scaleTo", &F::_scaleTo, 0.8f)
        .Field("_fadeDuration", &F::_fadeDuration, 0.2f)
        .Field("_fadeFrom", &F::_fadeFrom, 0.0f);
}

void FingerCursor::Start() {
    _mainCamera = engine::FindObjectOfType<engine::Camera>();
    if (engine::Image* hand = _hand.Get()) {
        _handTransform = &hand->transform();
        // The hand lies under the finger: the taps are meant for what is below it.
        hand->raycastTarget = false;
    }
    _startScale = transform().localScale();
    // Zero seconds hides the hand at once, so it is not seen before the first press.
    FadeHand(0.0f, 0.0f);
}

void FingerCursor::Update() {
    engine::Transform* hand = _handTransform.Get();
    if (hand == nullptr) {
        return;
    }
    hand->SetPosition(Velk::Utilities::VelkInput::MousePosition() + _followOffset);
    engine::Tweens& tweens = engine::Tweens::Instance();
    if (Velk::Utilities::VelkInput::IsMousePressed()) {
        FadeHand(1.0f, _fadeDuration);
        // The running scale is stopped first, so that a quick tap does not leave two tweens
        // pulling the hand to different sizes.
        tweens.Kill(*hand);
        tweens.Scale(*hand, _scaleTo, _scaleDuration);
    } else if (Velk::Utilities::VelkInput::IsMouseReleased()) {
        FadeHand(0.0f, _fadeDuration);
        tweens.Kill(*hand);
        tweens.Scale(*hand, _startScale, _scaleDuration);
    }
}

void FingerCursor::FadeHand(float alpha, float seconds) {
    engine::Image* hand = _hand.Get();
    if (hand == nullptr) {
        return;
    }
    engine::Tweens& tweens = engine::Tweens::Instance();
    // A new fade replaces the one under way.
    tweens.Kill(*hand);
    // Without a duration the alpha is set directly, after the old fade has been stopped so that it
    // cannot overwrite the value.
    if (seconds <= 0.0f) {
        hand->SetAlpha(alpha);
        return;
    }
    // The callbacks hold this reference rather than the raw pointer, because the image may be
    // destroyed while the fade still runs.
    engine::Ref<engine::Image> image = hand;
    // The fade starts from the current alpha, not from a fixed one: a release at alpha 0.5 fades
    // from 0.5 to 0 without a jump.
    tweens
        .To<float>([image] { return image ? image->color.a : 0.0f; },
                   [image](float value) {
                       if (image) {
                           image->SetAlpha(value);
                       }
                   },
                   alpha, seconds)
        .SetTarget(*hand);
}
