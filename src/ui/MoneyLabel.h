// The money counter: the player's money, rounded to a whole number, with a "$" after it unless
// told otherwise; counts and punches as its base does.
#pragma once

#include <string>

#include "engine/scene/Reflection.h"
#include "ui/TrackableValueUI.h"

namespace Velk::UI {

class MoneyLabel : public TrackableValueUI<float> {
    DELVE_TYPE(MoneyLabel)
public:
    bool _useDollarPostfix = true;

    static void Reflect(engine::TypeBuilder<MoneyLabel>& type) {
        type.Base<TrackableValueUI<float>>().Field("_useDollarPostfix",
                                                   &MoneyLabel::_useDollarPostfix, true);
    }

protected:
    Core::TrackableValue<float>* FindTrackable() override;
    std::string ValueToText(float value) override { return FloatToText(value); }
    std::string FloatToText(float value) override;
};

}  // namespace Velk::UI
