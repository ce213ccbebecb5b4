// The follower: travel at a speed while enabled, placement by percent, the end signal.
#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "engine/splines/SplineFollower.h"
#include "engine/splines/SplineTypes.h"
#include "support/TestEngine.h"

namespace engine {
namespace {

// Loads a straight 10-unit track along +Z and a cart that follows it at 5 units per second, so the
// cart's z equals the distance travelled and percent is z / 10.
class SplineFollowerTest : public ::testing::Test {
protected:
    // The default lets TEST_F construct the fixture without arguments, while the looping fixture
    // passes true.
    explicit SplineFollowerTest(bool loop = false) {
        // Doubled braces are fmt's escape for literal ones; the single {} receives loop, which fmt
        // prints as true or false, valid JSON as it stands.
        engine_.LoadText(fmt::format(R"({{"objects": [
            {{"name": "Track", "id": 1, "components": [
                {{"type": "Spline", "fields": {{"points": [[0, 0, 0], [0, 0, 5], [0, 0, 10]]}}}}]}},
            {{"name": "Cart", "components": [{{"type": "SplineFollower", "fields": {{
                "spline": {{"ref": 1}}, "followSpeed": 5, "loop": {}}}}}]}}]}})",
                                     loop));
        cart_ = &engine_.scene().Find("Cart")->transform();
        follower_ = cart_->gameObject().GetComponent<SplineFollower>();
    }
    testing::TestEngine engine_{testing::TestEngine::DefaultContentRoot(), RegisterSplineTypes};
    Transform* cart_ = nullptr;
    SplineFollower* follower_ = nullptr;
};

TEST_F(SplineFollowerTest, TravelsAtItsSpeedAndStopsAtTheEndOnce) {
    int ends = 0;
    Subscription counting = follower_->EndReached().Subscribe([&] { ++ends; });
    engine_.Step(50);  // one second: 5 units
    EXPECT_NEAR(cart_->position().z, 5.0f, 1e-2f);
    EXPECT_NEAR(follower_->percent, 0.5f, 1e-3f);
    // Two more seconds would carry the cart to 15. It must stop at 10 and signal the end once, not
    // on every step spent there.
    engine_.Step(100);
    EXPECT_NEAR(cart_->position().z, 10.0f, 1e-3f);
    EXPECT_EQ(ends, 1);
}

TEST_F(SplineFollowerTest, SetPercentPlacesItEvenWhenDisabled) {
    follower_->SetEnabled(false);
    follower_->SetPercent(0.3f);
    EXPECT_NEAR(cart_->position().z, 3.0f, 1e-2f);
    engine_.Step(10);
    EXPECT_NEAR(cart_->position().z, 3.0f, 1e-2f) << "a disabled follower stays put";
    follower_->SetEnabled(true);
    // Ten steps are 0.2 s, or 1 unit, so travel resumes from the placed position: 3 becomes 4.
    engine_.Step(10);
    EXPECT_NEAR(cart_->position().z, 4.0f, 1e-2f);
}

class LoopingFollowerTest : public SplineFollowerTest {
protected:
    LoopingFollowerTest() : SplineFollowerTest(true) {}
};

TEST_F(LoopingFollowerTest, StartsOverAtTheEnd) {
    int ends = 0;
    Subscription counting = follower_->EndReached().Subscribe([&] { ++ends; });
    engine_.Step(125);  // 2.5 s: 12.5 units on a 10-unit spline
    // The 2.5 units beyond the end carry over into the next lap. Starting over does not count as
    // reaching the end, so no signal is sent.
    EXPECT_NEAR(cart_->position().z, 2.5f, 2e-2f);
    EXPECT_EQ(ends, 0);
}

}  // namespace
}  // namespace engine
