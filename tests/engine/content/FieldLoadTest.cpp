// Every plain field kind is read from content into the component; omitted fields keep their
// reflected defaults.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ContentTypes.h"
#include "SceneLookup.h"
#include "support/TestEngine.h"

namespace engine::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::FloatEq;

// The engine must be declared before the scene, which is loaded through it. The scene holds two
// rigs: "Loaded", with its fields filled in, and "Defaults", which omits most of them.
class FieldLoadTest : public ::testing::Test {
protected:
    TestEngine engine{TestEngine::DefaultContentRoot(), RegisterContentTypes};
    Scene& scene = engine.Load("ContentFields");
};

// The expected values all differ from Rig's initializers (-42 against 1, 2.25 against 1.5, Grumpy
// against Calm), so a field that was skipped in loading cannot pass.
TEST_F(FieldLoadTest, ReadsScalarsStringsAndEnumerations) {
    const Rig& rig = ComponentAt<Rig>(scene, "Loaded");
    EXPECT_EQ(rig.count, -42);
    EXPECT_FLOAT_EQ(rig.speed, 2.25f);
    EXPECT_TRUE(rig.armed);
    EXPECT_EQ(rig.title, "heavy");
    EXPECT_EQ(rig.mood, Mood::Grumpy);
}

TEST_F(FieldLoadTest, ReadsVectorsColoursAndRotations) {
    const Rig& rig = ComponentAt<Rig>(scene, "Loaded");
    EXPECT_EQ(rig.offset, Vector3(1.0f, -2.0f, 3.5f));
    EXPECT_FLOAT_EQ(rig.tint.r, 1.0f);
    // Colour channels are bytes divided by 255, so 128 gives about 0.502 and not exactly one half.
    EXPECT_FLOAT_EQ(rig.tint.g, 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(rig.tint.b, 0.0f);
    EXPECT_FLOAT_EQ(rig.tint.a, 64.0f / 255.0f);
    // Rotations are written as Euler degrees: 90 about X tips forward down.
    const Vector3 forward = rig.turn * kForward;
    EXPECT_NEAR(forward.x, 0.0f, 1e-5f);
    // Checks where the rotation sends a vector instead of its components, since a quaternion and
    // its negation are the same rotation. The tolerance is there because the sine and cosine of 90
    // degrees are not exact in float.
    EXPECT_NEAR(forward.y, -1.0f, 1e-5f);
    EXPECT_NEAR(forward.z, 0.0f, 1e-5f);

    const Rig& defaults = ComponentAt<Rig>(scene, "Defaults");
    // The extra parentheses keep the macro from taking the commas inside the braces as separate
    // arguments.
    EXPECT_EQ(defaults.tint, (Color{0.25f, 0.5f, 1.0f, 1.0f}));
}

TEST_F(FieldLoadTest, ReadsListsAndNestedRecords) {
    const Rig& rig = ComponentAt<Rig>(scene, "Loaded");
    EXPECT_THAT(rig.steps, ElementsAre(3, 1, 4));
    EXPECT_THAT(rig.tags, ElementsAre("a", "b"));
    EXPECT_EQ(rig.home.label, "base");
    EXPECT_EQ(rig.home.offset, Vector3(0.0f, 1.0f, 0.0f));
    // Fatal on failure, because the two elements are indexed below.
    ASSERT_EQ(rig.route.size(), 2u);
    EXPECT_EQ(rig.route[0].label, "first");
    EXPECT_EQ(rig.route[0].offset, Vector3(0.0f));
    EXPECT_EQ(rig.route[1].label, "second");
    EXPECT_EQ(rig.route[1].offset, Vector3(5.0f, 0.0f, 0.0f));
}

// Covers both sources of a default: values passed to Reflect, such as the count of 1, and members
// with none stated there, such as the lists, references and callbacks, which must come out empty.
TEST_F(FieldLoadTest, OmittedFieldsKeepTheirDefaults) {
    const Rig& rig = ComponentAt<Rig>(scene, "Defaults");
    EXPECT_EQ(rig.count, 1);
    EXPECT_THAT(rig.speed, FloatEq(1.5f));
    EXPECT_FALSE(rig.armed);
    EXPECT_EQ(rig.title, "rig");
    EXPECT_EQ(rig.mood, Mood::Calm);
    EXPECT_TRUE(rig.steps.empty());
    EXPECT_TRUE(rig.route.empty());
    EXPECT_FALSE(rig.buddy.IsValid());
    EXPECT_TRUE(rig.onFire.empty());
}

}  // namespace
}  // namespace engine::testing
