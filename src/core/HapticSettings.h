// Strengths and lengths of the three haptic pulses (content/settings/HapticSettings.json);
// amplitudes on the 1..255 scale, durations in milliseconds.
#pragma once

#include "core/SingletonData.h"

namespace Velk::Core {

class HapticSettings : public SingletonData<HapticSettings> {
    DELVE_TYPE(HapticSettings)
public:
    // Light
    int lightAmplitude = 0;
    int lightDuration = 0;
    // Medium
    int mediumAmplitude = 0;
    int mediumDuration = 0;
    // Heavy
    int heavyAmplitude = 0;
    int heavyDuration = 0;

    static void Reflect(engine::TypeBuilder<HapticSettings>& type) {
        using S = HapticSettings;
        type.Field("lightAmplitude", &S::lightAmplitude)
            .Field("lightDuration", &S::lightDuration)
            .Field("mediumAmplitude", &S::mediumAmplitude)
            .Field("mediumDuration", &S::mediumDuration)
            .Field("heavyAmplitude", &S::heavyAmplitude)
            .Field("heavyDuration", &S::heavyDuration);
    }
};

}  // namespace Velk::Core
