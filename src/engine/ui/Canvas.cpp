/*
 * Fits a canvas to the screen and keeps it registered with the UiSystem while enabled. FitToScreen
 * takes the scale from ScaleFactorFor, derives the canvas size from it, then updates the Transform
 * and any RectTransform on the same object, so those agree after each layout.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

constexpr float kMinScale = 1e-4f;

// NaN fails the comparison and infinity fails isfinite, so both end in the fallback, as do zero
// and negatives.
float Positive(float value, float fallback) {
    return value > 0.0f && std::isfinite(value) ? value : fallback;
}

}  // namespace

float Canvas::ScaleFactorFor(Vector2 screenSize) const {
    if (scaleMode == CanvasScaleMode::ConstantPixelSize) {
        return std::max(Positive(constantScaleFactor, 1.0f), kMinScale);
    }
    const float width = Positive(screenSize.x, 1.0f);
    const float height = Positive(screenSize.y, 1.0f);
    const float referenceWidth = Positive(referenceResolution.x, kDefaultReferenceResolution.x);
    const float referenceHeight = Positive(referenceResolution.y, kDefaultReferenceResolution.y);
    const float match =
        std::isfinite(matchWidthOrHeight) ? std::clamp(matchWidthOrHeight, 0.0f, 1.0f) : 0.0f;
    // Blended in log space, so that halfway between a 2x and a 0.5x stretch is 1x.
    const float logWidth = std::log2(width / referenceWidth);
    const float logHeight = std::log2(height / referenceHeight);
    // A 2160x1920 screen against 1080x1920 has logs 1 and 0; match 0.5 blends them to 0.5, a scale
    // of about 1.41. The floor keeps the division in FitToScreen from meeting zero.
    return std::max(std::exp2(logWidth + (logHeight - logWidth) * match), kMinScale);
}

void Canvas::FitToScreen(Vector2 screenSize) {
    scaleFactor_ = ScaleFactorFor(screenSize);
    const Vector2 size = screenSize / scaleFactor_;
    rect_ = {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
    Transform& t = transform();
    const Vector3 centre{screenSize * 0.5f, 0.0f};
    // The setters run only on a difference, so an unchanged screen leaves the Transform untouched.
    if (t.position() != centre) {
        t.SetPosition(centre);
    }
    if (t.rotation() != kIdentityRotation) {
        t.SetRotation(kIdentityRotation);
    }
    const Vector3 scale{scaleFactor_, scaleFactor_, 1.0f};
    if (t.localScale() != scale) {
        t.SetLocalScale(scale);
    }
    if (auto* rectTransform = GetComponent<RectTransform>()) {
        rectTransform->DriveAsCanvas(size);
    }
}

// The walk starts at the parent, since this object's own canvas would otherwise count as an outer
// one.
bool Canvas::isRootCanvas() const {
    for (const Transform* t = transform().parent(); t != nullptr; t = t->parent()) {
        if (t->gameObject().GetComponent<Canvas>() != nullptr) {
            return false;
        }
    }
    return true;
}

void Canvas::OnEnable() {
    if (UiSystem::HasInstance()) {
        UiSystem::Instance().AddCanvas(*this);
    }
}

void Canvas::OnDisable() {
    if (UiSystem::HasInstance()) {
        UiSystem::Instance().RemoveCanvas(*this);
    }
}

}  // namespace engine
