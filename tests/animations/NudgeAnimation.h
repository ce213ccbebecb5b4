// A minimal concrete animation for the base class's tests: it slides its target along local x to
// CalculatedTo over CalculatedDuration, and writes down which hooks ran and how often its tween
// was built. With `failBuild` it refuses to build a tween, as a subclass with a bad target would.
#pragma once

#include <string>
#include <vector>

#include "animations/VelkAnimation.h"
#include "core/GameError.h"
#include "engine/tween/Tweens.h"

namespace Velk::Animations::testing {

class NudgeAnimation : public VelkAnimation {
    DELVE_TYPE(NudgeAnimation)
public:
    bool failBuild = false;
    int builds = 0;
    std::vector<std::string> hooks;

    static void Reflect(engine::TypeBuilder<NudgeAnimation>& type) {
        type.Base<VelkAnimation>().Field("failBuild", &NudgeAnimation::failBuild, false);
    }

protected:
    engine::Tween CreateTween() override {
        if (failBuild) {
            throw GameError("nothing to nudge");
        }
        ++builds;
        engine::Tween tween =
            engine::Tweens::Instance().LocalMoveX(Target(), CalculatedTo(), CalculatedDuration());
        return _isFrom ? tween.From() : tween;
    }
    void OnLoop() override { hooks.push_back("loop"); }
    void OnReset() override { hooks.push_back("reset"); }
    void OnBeforePlayAndInit() override { hooks.push_back("play"); }
    void OnBeforeFirstPlayAndInit() override { hooks.push_back("first"); }
    void OnSetTarget() override { hooks.push_back("target"); }
};

}  // namespace Velk::Animations::testing
