// Draws a hand under the player's finger: it follows the pointer, and grows and fades in while the
// screen is touched, shrinking and fading out when it is let go. References its hand image only.
#pragma once

#include "engine/math/Math.h"
#include "engine/scene/Reflection.h"

namespace engine {
class Camera;
class Image;
}  // namespace engine

class FingerCursor : public engine::Component {
    DELVE_TYPE(FingerCursor)
public:
    engine::Ref<engine::Image> _hand;
    // Screen pixels between the pointer and the hand.
    engine::Vector3 _followOffset{0.0f};
    bool _isAlwaysVisible = false;
    // Animations
    float _scaleDuration = 0.2f;
    float _scaleTo = 0.8f;
    float _fadeDuration = 0.2f;
    float _fadeFrom = 0.0f;
    engine::Ref<engine::Transform> _handTransform;
    engine::Ref<engine::Camera> _mainCamera;
    engine::Vector3 _startScale{1.0f};

    static void Reflect(engine::TypeBuilder<FingerCursor>& type);

protected:
    void Start() override;
    void Update() override;

private:
    void FadeHand(float alpha, float seconds);
};
