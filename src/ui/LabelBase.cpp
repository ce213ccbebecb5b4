/*
 * Start draws once, and the sign of UpdateRate picks what drives later redraws: the routine,
 * Update or nothing.
 */
#include "ui/LabelBase.h"

namespace Velk::UI {

void LabelBase::Redraw() {
    if (engine::Text* label = _label.Get()) {
        label->SetText(_preText + GetText());
    }
}

void LabelBase::Start() {
    Redraw();
    if (UpdateRate() > 0.0f) {
        StartRoutine(RedrawRepeatedly());
    }
}

void LabelBase::Update() {
    if (UpdateRate() < 0.0f) {
        Redraw();
    }
}

engine::Routine LabelBase::RedrawRepeatedly() {
    co_await engine::WaitForSeconds{StartRate()};
    // The loop has no end of its own and asks for UpdateRate anew each round, after the redraw.
    while (true) {
        Redraw();
        co_await engine::WaitForSeconds{UpdateRate()};
    }
}

}  // namespace Velk::UI
