/*
 * OnEnable hides both windows and binds one step to the win state and one to the lose state. Each
 * step reads its delay when the state arrives, with kDefaultOpenDelay standing in when there are
 * no UI settings, and ShowAfter schedules the opening.
 */
#include "core/loading/GameFinishWindowsSwitcher.h"

#include "engine/tween/Tweens.h"
#include "ui/UISettings.h"

namespace Velk::Core {
namespace {

constexpr float kDefaultOpenDelay = 1.0f;

}  // namespace

void GameFinishWindowsSwitcher::OnEnable() {
    for (const engine::Ref<engine::GameObject>& window : {_winWindow, _loseWindow}) {
        if (engine::GameObject* object = window.Get()) {
            object->SetActive(false);
        }
    }
    On<WinState>([this] {
        const UI::UISettings* settings = UI::UISettings::Instance();
        ShowAfter(_winWindow,
                  settings != nullptr ? settings->winWindowOpenDelay : kDefaultOpenDelay);
    });
    On<LoseState>([this] {
        const UI::UISettings* settings = UI::UISettings::Instance();
        ShowAfter(_loseWindow,
                  settings != nullptr ? settings->loseWindowOpenDelay : kDefaultOpenDelay);
    });
}

void GameFinishWindowsSwitcher::ShowAfter(const engine::Ref<engine::GameObject>& window,
                                          float delay) {
    // The handle is captured by value, so the delayed call depends neither on the caller's
    // reference nor on the switcher itself.
    engine::Tweens::Instance().DelayedCall(delay, [window] {
        if (engine::GameObject* object = window.Get()) {
            object->SetActive(true);
        }
    });
}

}  // namespace Velk::Core
