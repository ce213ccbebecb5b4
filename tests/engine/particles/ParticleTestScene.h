// A headless engine with the particle types, for scene tests of one effect object: "Effect"
// carrying a ParticleSystem whose fields a test writes as JSON. Frames are 0.02 s.
#pragma once

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string_view>

#include "engine/render/particles/ParticleSystem.h"
#include "engine/render/particles/ParticleTypes.h"
#include "engine/scene/Scene.h"
#include "support/TestEngine.h"

namespace engine::testing {

class ParticleSceneTest : public ::testing::Test {
protected:
    // `fields` is the body of the component's "fields" object; `object` extra members of the
    // effect object (position, rotation, ...).
    ParticleSystem& LoadEffect(std::string_view fields, std::string_view object = "") {
        engine_.LoadText(fmt::format(R"({{"objects": [{{"name": "Effect"{}{},
            "components": [{{"type": "ParticleSystem", "fields": {{{}}}}}]}}]}})",
                                     object.empty() ? "" : ", ", object, fields));
        GameObject* effect = engine_.scene().Find("Effect");
        EXPECT_NE(effect, nullptr);
        return *effect->GetComponent<ParticleSystem>();
    }

    void Step(int frames = 1) { engine_.Step(frames); }

    TestEngine engine_{TestEngine::DefaultContentRoot(), RegisterParticleTypes};
};

}  // namespace engine::testing
