// The spline component: points local to a moving object, percent and frame of a sample, and the
// curve kept in step with edits.
#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "engine/splines/Spline.h"
#include "engine/splines/SplineTypes.h"
#include "support/TestEngine.h"

namespace engine {
namespace {

// The points are local to a track object at x = 10, so in world space the spline runs from (10, 0,
// 0) to (10, 0, 20).
class SplineTest : public ::testing::Test {
protected:
    SplineTest() {
        engine_.LoadText(R"({"objects": [{"name": "Track", "position": [10, 0, 0], "components": [
            {"type": "Spline", "fields": {"points": [[0, 0, 0], [0, 0, 10], [0, 0, 20]]}}]}]})");
        spline_ = engine_.scene().Find("Track")->GetComponent<Spline>();
    }
    testing::TestEngine engine_{testing::TestEngine::DefaultContentRoot(), RegisterSplineTypes};
    Spline* spline_ = nullptr;
};

TEST_F(SplineTest, SamplesAreInWorldSpaceWithAFrame) {
    const SplineSample middle = spline_->Evaluate(0.5f);
    EXPECT_NEAR(middle.position.x, 10.0f, 1e-4f);
    EXPECT_NEAR(middle.position.z, 10.0f, 1e-3f);
    EXPECT_NEAR(middle.forward.z, 1.0f, 1e-4f);
    EXPECT_NEAR(middle.right.x, 1.0f, 1e-4f) << "right of +Z travel is +X";
    EXPECT_NEAR(middle.distance, 10.0f, 1e-3f);

    // The nearest point is (10, 0, 5), and 5 of 20 units gives percent 0.25; the offsets in x and
    // y do not matter.
    const SplineSample projected = spline_->Project({14.0f, 3.0f, 5.0f});
    EXPECT_NEAR(projected.percent, 0.25f, 1e-3f);
    EXPECT_NEAR(projected.position.x, 10.0f, 1e-4f);
}

TEST_F(SplineTest, FollowsItsObjectAndItsPoints) {
    Transform& track = spline_->transform();
    track.SetEulerAngles({0.0f, 90.0f, 0.0f});  // local +Z now points along world +X
    // The local end (0, 0, 20) turns into 20 units along +X, added to the object's x of 10. No
    // call tells the spline that its object has turned.
    const SplineSample end = spline_->Evaluate(1.0f);
    EXPECT_NEAR(end.position.x, 30.0f, 1e-3f);
    EXPECT_NEAR(end.forward.x, 1.0f, 1e-4f);

    // The list is edited directly, with no call to announce it, so Length must notice the change
    // by itself.
    spline_->points.push_back({0.0f, 0.0f, 30.0f});
    EXPECT_NEAR(spline_->Length(), 30.0f, 1e-3f) << "an edited list is picked up";
    EXPECT_NEAR(spline_->Evaluate(-1.0f).percent, 0.0f, 1e-6f) << "clamped on an open spline";
}

TEST_F(SplineTest, AClosedSplineWrapsItsPercent) {
    // A square with sides of 10; closing it adds the fourth side back to the start.
    spline_->points = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}};
    spline_->closed = true;
    EXPECT_NEAR(spline_->Evaluate(1.25f).percent, 0.25f, 1e-5f);
    // A negative percent wraps upwards, to 0.75 and not to -0.25 or a clamped 0.
    EXPECT_NEAR(spline_->Evaluate(-0.25f).percent, 0.75f, 1e-5f);
}

}  // namespace
}  // namespace engine
