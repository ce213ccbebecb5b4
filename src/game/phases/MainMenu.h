// The start menu of a level: a group of UI elements faded in and out over `_fadeTime`; it fades out
// by itself when the run begins (the crowd's first touch). References its group only.
#pragma once

#include "engine/scene/Event.h"
#include "engine/scene/Reflection.h"

namespace engine {
class CanvasGroup;
}

class MainMenu : public engine::Component {
    DELVE_TYPE(MainMenu)
public:
    engine::Ref<engine::CanvasGroup> _mainMenuParent;
    float _fadeTime = 0.5f;

    void ShowMenu();
    void HideMenu();

    static void Reflect(engine::TypeBuilder<MainMenu>& type);

protected:
    void Start() override;
    void Update() override;

private:
    enum class Fade { None, In, Out };

    void BeginFade(Fade fade);

    Fade fade_ = Fade::None;
    float fadeStartAlpha_ = 0.0f;
    float fadeProgress_ = 0.0f;
    engine::Subscription gameStarted_;
};
