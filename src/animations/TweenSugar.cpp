/*
 * Turns preset records into punch and shake tweens. The UI and gameplay variants look their record
 * up through WithPreset and pass it to Punch or Shake, while PunchHalf and PunchQuarter derive
 * their strength from the target's scale.
 */
#include "animations/TweenSugar.h"

#include "animations/TweenSettings.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"

namespace Velk::Animations {
namespace {

// Strength is passed separately from the record so that PunchScaled can replace `amplitude` and
// still use the record's duration, ease and vibration.
engine::Tween PunchWithStrength(engine::Transform& target, engine::Vector3 strength,
                                const PunchData& data) {
    const engine::PunchDesc desc{.vibrato = static_cast<float>(data.vibrato),
                                 .elasticity = data.elasticity};
    return engine::Tweens::Instance()
        .PunchScale(target, strength, data.duration, desc)
        .SetEase(data.ease);
}

// The preset of the project's settings played on `target`; nothing when the settings are missing.
template <class Data>
engine::Tween WithPreset(engine::Transform& target, Data TweenSettings::*preset,
                         engine::Tween (*play)(engine::Transform&, const Data&)) {
    // `Data` is deduced from both the member pointer and the function, so pairing a shake record
    // with Punch does not compile.
    const TweenSettings* settings = TweenSettings::Instance();
    return settings != nullptr ? play(target, settings->*preset) : engine::Tween();
}

}  // namespace

// The strength is independent of the target's size: an amplitude of 0.2 gives 0.2 on each axis at
// scale 1 and at scale 5 alike.
engine::Tween TweenSugar::Punch(engine::Transform& target, const PunchData& data) {
    return PunchWithStrength(target, engine::Vector3(data.amplitude), data);
}

engine::Tween TweenSugar::PunchUI(engine::Transform& target) {
    return WithPreset(target, &TweenSettings::UIPunch, &TweenSugar::Punch);
}

engine::Tween TweenSugar::PunchGameplay(engine::Transform& target) {
    return WithPreset(target, &TweenSettings::GameplayPunch, &TweenSugar::Punch);
}

engine::Tween TweenSugar::PunchHalf(engine::Transform& target) {
    return PunchScaled(target, 0.5f);
}

engine::Tween TweenSugar::PunchQuarter(engine::Transform& target) {
    return PunchScaled(target, 0.25f);
}

engine::Tween TweenSugar::PunchScaled(engine::Transform& target, float scaleFraction) {
    const TweenSettings* settings = TweenSettings::Instance();
    if (settings == nullptr) {
        return {};
    }
    // The scale is read at the time of the call: a local scale of 2 with a fraction of 0.5 gives a
    // strength of 1. The preset's own amplitude is not used.
    return PunchWithStrength(target, target.localScale() * scaleFraction, settings->GameplayPunch);
}

engine::Tween TweenSugar::Shake(engine::Transform& target, const ShakeData& data) {
    const engine::ShakeDesc desc{.vibrato = static_cast<float>(data.vibrato),
                                 .randomness = data.randomness,
                                 .fadeOut = true};
    return engine::Tweens::Instance()
        .ShakePosition(target, engine::Vector3(data.amplitude), data.duration, desc)
        .SetEase(data.ease);
}

// Unlike the punch presets, the shake presets have no built-in tuning: until the asset supplies
// values, duration and amplitude are 0.
engine::Tween TweenSugar::ShakeUI(engine::Transform& target) {
    return WithPreset(target, &TweenSettings::UIShake, &TweenSugar::Shake);
}

engine::Tween TweenSugar::ShakeGameplay(engine::Transform& target) {
    return WithPreset(target, &TweenSettings::GameplayShake, &TweenSugar::Shake);
}

}  // namespace Velk::Animations
