/*
 * Mirrors a Health on a slider through its PointsChanged event. OnEnable finds the slider and
 * subscribes, Start draws a full bar, and Show redraws it at each change until OnDisable ends the
 * subscription.
 */
#include "ai/HealthBar.h"

namespace Velk::Gameplay {

void HealthBar::Reflect(engine::TypeBuilder<HealthBar>& type) {
    type.Field("targetHealth", &HealthBar::targetHealth)
        .Field("gradient", &HealthBar::gradient)
        .Field("fill", &HealthBar::fill);
}

void HealthBar::OnEnable() {
    slider = GetComponent<engine::Slider>();
    if (targetHealth) {
        _pointsChanged = targetHealth->PointsChanged.Subscribe([this] { Show(); });
    }
}

void HealthBar::OnDisable() {
    // The subscribed lambda holds a bare this, so it must not outlast the time the bar is enabled.
    _pointsChanged.Reset();
}

void HealthBar::Start() {
    if (slider && targetHealth) {
        slider->SetMaxValue(targetHealth->MaxPoints());
        slider->SetValue(targetHealth->MaxPoints());
    }
    if (fill) {
        fill->color = gradient.Evaluate(1.0f);
    }
}

// The maximum first: a value above the old maximum would be clamped to it.
void HealthBar::Show() {
    if (!slider || !targetHealth) {
        return;
    }
    slider->SetMaxValue(targetHealth->MaxPoints());
    slider->SetValue(targetHealth->CurrentPoints());
    if (fill) {
        // Read after both slider values are set: 70 of 100 points on a slider starting at 0
        // samples the gradient at 0.7.
        fill->color = gradient.Evaluate(slider->normalizedValue());
    }
}

}  // namespace Velk::Gameplay
