// The UI's settings asset (content/settings/UISettings.json): how long the win and lose windows
// wait, in real seconds, after the win or the loss before they open.
#pragma once

#include "core/SingletonData.h"

namespace Velk::UI {

class UISettings : public Core::SingletonData<UISettings> {
    DELVE_TYPE(UISettings)
public:
    float winWindowOpenDelay = 1.0f;
    float loseWindowOpenDelay = 1.0f;

    static void Reflect(engine::TypeBuilder<UISettings>& type) {
        type.Field("winWindowOpenDelay", &UISettings::winWindowOpenDelay, 1.0f)
            .Field("loseWindowOpenDelay", &UISettings::loseWindowOpenDelay, 1.0f);
    }
};

}  // namespace Velk::UI
