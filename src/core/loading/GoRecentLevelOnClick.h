// A menu button that goes back to the level scene the player played last.
#pragma once

#include "ui/VelkButtonListener.h"

namespace Velk::Core {

class GoRecentLevelOnClick : public UI::VelkButtonListener {
    DELVE_TYPE(GoRecentLevelOnClick)
public:
    void OnClick() override;
};

}  // namespace Velk::Core
