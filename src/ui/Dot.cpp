/*
 * Swaps the two bodies and punches the one shown once the quiet period, measured on game time from
 * Awake, is over.
 */
#include "ui/Dot.h"

#include "animations/TweenSugar.h"
#include "engine/time/Time.h"

namespace Velk::UI {
namespace {

float Now() {
    return static_cast<float>(engine::Time::Instance().time());
}

}  // namespace

void Dot::Awake() {
    _timeSinceStart = Now();
    _woken = true;
}

void Dot::SetIsFilled(bool filled) {
    engine::GameObject* shown = filled ? _onBody.Get() : _offBody.Get();
    engine::GameObject* hidden = filled ? _offBody.Get() : _onBody.Get();
    if (hidden != nullptr) {
        hidden->SetActive(false);
    }
    if (shown == nullptr) {
        return;
    }
    shown->SetActive(true);
    // Before Awake _timeSinceStart is still 0, so at a game time of 5 seconds the difference alone
    // would pass (5 >= 0.1); _woken keeps such early calls quiet.
    if (_woken && Now() - _timeSinceStart >= kQuietSeconds) {
        Animations::TweenSugar::PunchUI(shown->transform());
    }
}

}  // namespace Velk::UI
