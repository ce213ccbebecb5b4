// The headless test engine (its Tweens service attached to the frame), for the tween scene tests.
// Frames are 0.02 s, so one second of tweening is 50 steps.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "engine/tween/Tweens.h"
#include "support/TestEngine.h"

namespace engine::testing {

class TweenTestEngine : public ::testing::Test {
protected:
    explicit TweenTestEngine(std::function<void(TypeRegistry&)> registerTypes = {})
        : engine_(TestEngine::DefaultContentRoot(), std::move(registerTypes)),
          tweens_(engine_.tweens()) {
        engine_.LoadText(R"({"objects": []})");
    }

    void Step(int frames = 1) { engine_.Step(frames); }
    GameObject& Spawn(const char* name, Vector3 position = Vector3(0.0f)) {
        GameObject& object = engine_.scene().CreateGameObject(name);
        object.transform().SetPosition(position);
        return object;
    }

    // A float tween from `from` to `to` over `seconds`, linear, writing into `value`.
    Tween FloatTween(float& value, float to, float seconds) {
        return tweens_
            .To<float>([&value] { return value; }, [&value](float v) { value = v; }, to, seconds)
            .SetEase(Ease::Linear);
    }

    TestEngine engine_;
    Tweens& tweens_;
};

}  // namespace engine::testing
