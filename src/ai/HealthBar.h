// A slider that follows a Health: its value is the current points, its maximum the full points,
// and the fill takes the gradient's colour at the filled fraction. Sits on the slider's object.
#pragma once

#include "ai/Health.h"
#include "engine/render/particles/GradientField.h"
#include "engine/scene/Reflection.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"

namespace Velk::Gameplay {

class HealthBar : public engine::Component {
    DELVE_TYPE(HealthBar)
public:
    engine::Ref<Health> targetHealth;
    engine::Gradient gradient;
    engine::Ref<engine::Image> fill;

    static void Reflect(engine::TypeBuilder<HealthBar>& type);

protected:
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    void Show();

    engine::Ref<engine::Slider> slider;
    engine::Subscription _pointsChanged;
};

}  // namespace Velk::Gameplay
