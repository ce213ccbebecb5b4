// The win window's reward: `_preText` and the reward, rounded to a whole number. The phase
// controller writes `reward` when the level is won; the label shows what it holds each time it
// becomes active.
#pragma once

#include <memory>
#include <string>

#include "engine/scene/Reflection.h"
#include "ui/TrackableValueUI.h"

namespace Velk::UI {

class LevelRewardLabel : public TrackableValueUI<float> {
    DELVE_TYPE(LevelRewardLabel)
public:
    int reward = 1000;
    std::string _preText;

    static void Reflect(engine::TypeBuilder<LevelRewardLabel>& type) {
        type.Base<TrackableValueUI<float>>()
            .Field("reward", &LevelRewardLabel::reward, 1000)
            .Field("_preText", &LevelRewardLabel::_preText, std::string());
    }

protected:
    Core::TrackableValue<float>* FindTrackable() override;
    std::string ValueToText(float value) override { return FloatToText(value); }
    std::string FloatToText(float value) override;

private:
    std::unique_ptr<Core::TrackableValue<float>> _shown;
};

}  // namespace Velk::UI
