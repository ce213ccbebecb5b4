// The developer console's "Splines" page: lists the scene's splines with their lengths and, while
// the page is shown, draws each one over the game as seen by the main camera. The application
// owns it for as long as its console lives.
#pragma once

#include "engine/scene/Event.h"

namespace engine {

class DevConsole;

class SplineDebugPage {
public:
    explicit SplineDebugPage(DevConsole& console);

    // Draws the page's contents and the splines' outlines into the current ImGui frame.
    static void Draw();

private:
    Subscription page_;
};

}  // namespace engine
