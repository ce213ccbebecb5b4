/*
 * Drives a canvas group's alpha as a small per-frame state machine. ShowMenu and HideMenu only
 * pick a direction through BeginFade; Update then moves the alpha frame by frame and returns to
 * Fade::None when an end is reached. Start ties HideMenu to the crowd's game-started event when a
 * crowd exists.
 */
#include "game/phases/MainMenu.h"

#include <algorithm>

#include "engine/time/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "game/crowd/CrowdMovement.h"
#include "game/crowd/CrowdServices.h"

void MainMenu::Reflect(engine::TypeBuilder<MainMenu>& type) {
    type.Field("_mainMenuParent", &MainMenu::_mainMenuParent)
        .Field("_fadeTime", &MainMenu::_fadeTime, 0.5f)
        .Operation("ShowMenu", &MainMenu::ShowMenu)
        .Operation("HideMenu", &MainMenu::HideMenu);
}

void MainMenu::Start() {
    if (CrowdMovement* crowd = CrowdServices::_crowdMovement()) {
        gameStarted_ = crowd->OnGameStarted.Subscribe([this] { HideMenu(); });
    }
}

void MainMenu::ShowMenu() {
    BeginFade(Fade::In);
}

void MainMenu::HideMenu() {
    BeginFade(Fade::Out);
}

void MainMenu::BeginFade(Fade fade) {
    engine::CanvasGroup* group = _mainMenuParent.Get();
    if (group == nullptr) {
        return;
    }
    fade_ = fade;
    fadeStartAlpha_ = group->alpha;
    const float clamped = std::clamp(group->alpha, 0.0f, 1.0f);
    // Progress counts the part of the way already covered: fading out from an alpha of 0.75 begins
    // at 0.25, so about three quarters of _fadeTime remain.
    fadeProgress_ = fade == Fade::In ? clamped : 1.0f - clamped;
    if (fade == Fade::In) {
        // A menu that is coming back may be used again.
        group->interactable = true;
        group->blocksRaycasts = true;
    }
}

void MainMenu::Update() {
    engine::CanvasGroup* group = _mainMenuParent.Get();
    if (fade_ == Fade::None || group == nullptr) {
        return;
    }
    // With a zero or negative _fadeTime the division is avoided and the end alpha is written at
    // once; the next Update then sees it and closes the fade.
    const float step = _fadeTime > 0.0f ? engine::Time::Instance().deltaTime() / _fadeTime : 1.0f;
    const float t = std::clamp(fadeProgress_, 0.0f, 1.0f);
    if (fade_ == Fade::In) {
        if (group->alpha >= 1.0f) {
            group->alpha = 1.0f;
            fade_ = Fade::None;
            return;
        }
        group->alpha = _fadeTime > 0.0f ? fadeStartAlpha_ + (1.0f - fadeStartAlpha_) * t : 1.0f;
    } else {
        if (group->alpha <= 0.0f) {
            group->alpha = 0.0f;
            fade_ = Fade::None;
            // A menu nobody sees must not catch the taps meant for the game below it.
            group->interactable = false;
            group->blocksRaycasts = false;
            return;
        }
        group->alpha = _fadeTime > 0.0f ? fadeStartAlpha_ * (1.0f - t) : 0.0f;
    }
    fadeProgress_ += step;
}
