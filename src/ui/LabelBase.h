// Base of the labels that pull their text (after `_preText`) from GetText: once before the first
// frame and then, with a positive UpdateRate, StartRate seconds later and every UpdateRate
// seconds after that (game time); with a negative rate every frame; with a rate of 0 only once.
#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Routine.h"
#include "engine/ui/Text.h"

namespace Velk::UI {

class LabelBase : public engine::Component {
    DELVE_TYPE(LabelBase)
public:
    engine::Ref<engine::Text> _label;
    std::string _preText;

    static void Reflect(engine::TypeBuilder<LabelBase>& type) {
        type.Field("_label", &LabelBase::_label)
            .Field("_preText", &LabelBase::_preText, std::string())
            .Operation("Redraw", &LabelBase::Redraw);
    }

    // Rewrites the text now.
    void Redraw();

protected:
    virtual float UpdateRate() const { return -1.0f; }
    virtual float StartRate() const { return 0.0f; }
    virtual std::string GetText() = 0;

    void Start() override;
    void Update() override;

private:
    engine::Routine RedrawRepeatedly();
};

}  // namespace Velk::UI
