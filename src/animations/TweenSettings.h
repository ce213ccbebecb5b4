// The animation framework's settings asset (content/settings/TweenSettings.json): the delay
// before a finished animation's object is killed and the project's punch and shake presets.
#pragma once

#include "animations/TweenData.h"
#include "core/SingletonData.h"

namespace Velk::Animations {

class TweenSettings : public Core::SingletonData<TweenSettings> {
    DELVE_TYPE(TweenSettings)
public:
    static constexpr float kDefaultKillDelay = 0.05f;

    // Seconds added after an animation's duration before its object is killed.
    float killDelay = kDefaultKillDelay;
    PunchData UIPunch = MakePunch(0.3f, engine::Ease::InOutSine, 8);
    PunchData GameplayPunch = MakePunch(0.2f, engine::Ease::OutQuad, 10);
    ShakeData UIShake;
    ShakeData GameplayShake;

    static void Reflect(engine::TypeBuilder<TweenSettings>& type) {
        type.Field("killDelay", &TweenSettings::killDelay, kDefaultKillDelay)
            .Field("UIPunch", &TweenSettings::UIPunch)
            .Field("GameplayPunch", &TweenSettings::GameplayPunch)
            .Field("UIShake", &TweenSettings::UIShake)
            .Field("GameplayShake", &TweenSettings::GameplayShake);
    }

private:
    static PunchData MakePunch(float duration, engine::Ease ease, int vibrato) {
        PunchData punch;
        punch.duration = duration;
        punch.amplitude = 0.2f;
        punch.ease = ease;
        punch.vibrato = vibrato;
        punch.elasticity = 1.0f;
        return punch;
    }
};

}  // namespace Velk::Animations
