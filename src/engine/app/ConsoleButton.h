// The small on-screen button that opens and closes the developer console, for players who have no
// backquote key at hand: a discreet rounded "≡" in the top-right corner of the safe area, on a
// canvas of its own above every game canvas. It lives in a little scene of its own, owned here, so
// it outlasts scene loads and no game code ever finds its objects; only the button's own shape
// catches the pointer. The Application makes one in windowed runs (in screenshots only when
// asked); it needs the UiSystem bound for its whole life.
#pragma once

#include "engine/scene/Event.h"
#include "engine/scene/Scene.h"

namespace engine {

class Button;
class DevConsole;
class RectTransform;

class ConsoleButton {
public:
    // Canvas units of a 1080 x 1920 reference screen.
    static constexpr float kSize = 88.0f;
    static constexpr float kMargin = 20.0f;

    explicit ConsoleButton(DevConsole& console);
    ~ConsoleButton();
    ConsoleButton(const ConsoleButton&) = delete;
    ConsoleButton& operator=(const ConsoleButton&) = delete;

    Button& button() { return *button_; }
    // Where the button is on the screen, as of the last layout.
    RectTransform& rect() { return *rect_; }

private:
    Scene scene_;
    Button* button_ = nullptr;
    RectTransform* rect_ = nullptr;
    Subscription clicked_;
};

}  // namespace engine
