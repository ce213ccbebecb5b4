/*
 * Checks the small maths, random and scene helpers of Extensions against values worked out by hand
 * or by the engine's own functions. Each test stands alone; the two that touch engine state build
 * a TestEngine first. Random results are compared by seeding the shared generator, calling the
 * helper, then seeding again and drawing the same numbers directly.
 */
#include <gtest/gtest.h>

#include <numbers>

#include "engine/scene/Scene.h"
#include "rocks/Extensions.h"
#include "support/TestEngine.h"

namespace RockTools {
namespace {

using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

TEST(Extensions, QuaternionHelpers) {
    const Quaternion q(0.5f, 0.1f, -0.2f, 0.3f);  // w, x, y, z
    const Quaternion inverse = Extensions::Inverse(q);
    // Only the signs of x, y and z change. This q has a squared length of 0.39, so a true inverse
    // would also divide by it; the exact comparison pins that no such division happens.
    EXPECT_EQ(inverse, Quaternion(0.5f, -0.1f, 0.2f, -0.3f));

    const float half = std::numbers::pi_v<float> / 2.0f;
    const Quaternion turn = Extensions::Quaternion(half, engine::kUp);
    EXPECT_NEAR(engine::Angle(turn, engine::AngleAxis(90.0f, engine::kUp)), 0.0f, 1e-3f);
    // The axis is taken as given: a long axis gives a quaternion longer than one.
    const Quaternion unnormalised = Extensions::Quaternion(half, Vector3(0, 2, 0));
    EXPECT_NEAR(unnormalised.y, 2.0f * std::sin(half / 2.0f), 1e-6f);
    EXPECT_NEAR(unnormalised.w, std::cos(half / 2.0f), 1e-6f);
}

TEST(Extensions, AnglesToVectors) {
    struct Case {
        float degrees;
        Vector2 expected;
    };
    for (const Case& c :
         {Case{0, {1, 0}}, Case{90, {0, 1}}, Case{180, {-1, 0}}, Case{-90, {0, -1}}}) {
        const Vector2 v = Extensions::DegreeToVector2(c.degrees);
        EXPECT_NEAR(v.x, c.expected.x, 1e-6f) << c.degrees;
        EXPECT_NEAR(v.y, c.expected.y, 1e-6f) << c.degrees;
    }
    EXPECT_EQ(Extensions::RadianToVector2(1.0f), Vector2(std::cos(1.0f), std::sin(1.0f)));
}

TEST(Extensions, RandomVectorDrawsXYZInOrderFromTheEngineRandom) {
    engine::testing::TestEngine engine;
    engine::Random::Instance().InitState(12);
    const Vector3 v = Extensions::RandomVectorFloat();
    engine::Random::Instance().InitState(12);
    engine::Random& random = engine::Random::Instance();
    // The second seeding with 12 replays the sequence. The three draws are separate statements
    // because C++ does not fix the order in which constructor arguments are evaluated.
    const float x = random.Range(-1.0f, 1.0f);
    const float y = random.Range(-1.0f, 1.0f);
    const float z = random.Range(-1.0f, 1.0f);
    EXPECT_EQ(v, Vector3(x, y, z));
}

TEST(Extensions, ClearChildrenEditorEmptiesAtOnceAndFreesAtTheFrameEnd) {
    engine::testing::TestEngine engine;
    engine.LoadText(R"({"objects": []})");
    engine::GameObject& parent = engine.scene().CreateGameObject("Parent");
    std::vector<engine::Ref<engine::GameObject>> children;
    for (int i = 0; i < 3; ++i) {
        children.emplace_back(&engine.scene().CreateGameObject("Child", &parent.transform()));
    }
    // The children leave the parent inside this call but can still be reached, marked as
    // destroying, until the frame ends in Step. That is why the new child below gets sibling index
    // 0 and is the only one left afterwards.
    Extensions::ClearChildrenEditor(parent.transform());
    EXPECT_EQ(parent.transform().childCount(), 0);
    EXPECT_TRUE(children[0].Get()->IsDestroying());
    engine::GameObject& added = engine.scene().CreateGameObject("New", &parent.transform());
    EXPECT_EQ(added.transform().GetSiblingIndex(), 0);
    engine.Step();
    for (const auto& child : children) {
        EXPECT_FALSE(child.IsValid());
    }
    EXPECT_EQ(parent.transform().childCount(), 1);
}

}  // namespace
}  // namespace RockTools
