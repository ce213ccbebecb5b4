// Small records that tune a tween preset: how long, how strong and with which ease. Punch and
// shake presets add their vibration; TweenSettings holds the project's copies.
#pragma once

#include "engine/scene/Reflection.h"
#include "engine/tween/Ease.h"

namespace Velk::Animations {

struct TweenData {
    DELVE_TYPE(TweenData)
public:
    float duration = 0.0f;  // seconds
    float amplitude = 0.0f;
    engine::Ease ease = engine::Ease::Linear;

    static void Reflect(engine::TypeBuilder<TweenData>& type) {
        type.Field("duration", &TweenData::duration)
            .Field("amplitude", &TweenData::amplitude)
            .Field("ease", &TweenData::ease);
    }
};

struct PunchData : TweenData {
    DELVE_TYPE(PunchData)
public:
    // Swings per second of the punch, as the tween engine counts them.
    int vibrato = 0;
    // 0: the punch never swings back past the start value; 1: as far back as forward.
    float elasticity = 0.0f;

    static void Reflect(engine::TypeBuilder<PunchData>& type) {
        type.Base<TweenData>()
            .Field("vibrato", &PunchData::vibrato)
            .Field("elasticity", &PunchData::elasticity);
    }
};

struct ShakeData : TweenData {
    DELVE_TYPE(ShakeData)
public:
    // Offsets visited per second of the shake.
    int vibrato = 0;
    // Degrees an offset may turn away from the straight back-and-forth line.
    float randomness = 0.0f;

    static void Reflect(engine::TypeBuilder<ShakeData>& type) {
        type.Base<TweenData>()
            .Field("vibrato", &ShakeData::vibrato)
            .Field("randomness", &ShakeData::randomness);
    }
};

}  // namespace Velk::Animations
