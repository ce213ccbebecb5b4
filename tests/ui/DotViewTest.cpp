/*
 * Tests a row of dots that shows a count by switching two bodies per dot. The fixture builds the
 * row hidden, wires five dots and then activates it; each test changes the count or the row's
 * active state, reads the dots as a string of ones and zeros, and looks for punches as changes of
 * scale.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/TrackableValue.h"
#include "engine/base/Log.h"
#include "engine/scene/Transform.h"
#include "ui/DotView.h"
#include "ui/VelkUiWorld.h"

namespace Velk::UI {
namespace {

using Testing::VelkUiWorld;

// A dot row following a count of its own.
class CountDots : public DotView {
    DELVE_TYPE(CountDots)
public:
    // Starts at 3, which is why a fresh row of five reads "11100".
    Core::TrackableValue<int> count{3};
    Core::TrackableValue<int>* Trackable() override { return &count; }
};

class DotViewTest : public ::testing::Test {
protected:
    static constexpr int kDots = 5;

    DotViewTest() {
        world_.LoadText(R"({"objects": []})");
        world_.Step(50);  // the scene has run a while before the row is shown
        engine::GameObject& row = world_.scene().CreateGameObject("Row");
        // Kept inactive while it is put together, so the view first becomes active with its dots
        // and their bodies in place.
        row.SetActive(false);
        for (int i = 0; i < kDots; ++i) {
            engine::GameObject& dot =
                world_.scene().CreateGameObject("Dot" + std::to_string(i), &row.transform());
            Dot& part = dot.AddComponent<Dot>();
            part._onBody = &world_.scene().CreateGameObject("On", &dot.transform());
            part._offBody = &world_.scene().CreateGameObject("Off", &dot.transform());
            dots_.push_back(&part);
        }
        view_ = &row.AddComponent<CountDots>();
        row.SetActive(true);
    }

    // "1" for a filled dot, "0" for an empty one, in row order.
    std::string Shown() const {
        std::string shown;
        for (const Dot* dot : dots_) {
            const bool on = dot->_onBody->activeSelf();
            EXPECT_NE(on, dot->_offBody->activeSelf()) << "one body at a time";
            shown += on ? '1' : '0';
        }
        return shown;
    }

    bool AnyPunched() const {
        for (const Dot* dot : dots_) {
            for (const engine::GameObject* body : {dot->_onBody.Get(), dot->_offBody.Get()}) {
                // Compares with exactly 1, so a body still moving back to its normal size also
                // counts as punched.
                if (body->transform().localScale() != engine::Vector3(1.0f)) {
                    return true;
                }
            }
        }
        return false;
    }

    // Steps `frames` frames and tells whether any body was punched in one of them.
    bool PunchedWithin(int frames) {
        bool punched = false;
        for (int i = 0; i < frames; ++i) {
            world_.Step();
            // Looked at after each frame, because a punch that starts and ends within the span
            // would be missed by one look at the end.
            punched = punched || AnyPunched();
        }
        return punched;
    }

    // CountDots exists only in this test, so its type is registered as the world is made.
    VelkUiWorld world_{[](engine::TypeRegistry& types) { types.Register<CountDots>(); }};
    std::vector<Dot*> dots_;
    CountDots* view_ = nullptr;
};

// Four frames of 0.02 seconds end at 0.08, inside the quiet time, although the scene itself has
// run for 50 frames already.
TEST_F(DotViewTest, ShowsTheCountQuietlyWhenItBecomesActive) {
    EXPECT_EQ(Shown(), "11100");
    EXPECT_FALSE(PunchedWithin(4)) << "no punches in the first 0.1 seconds";
}

TEST_F(DotViewTest, RedrawsAndPunchesOnEveryChangeLater) {
    // Ten frames, 0.2 seconds, carry the row past its quiet time.
    world_.Step(10);
    view_->count.SetValue(1);
    EXPECT_EQ(Shown(), "10000");
    EXPECT_TRUE(PunchedWithin(5));
}

TEST_F(DotViewTest, FollowsTheCountOnlyWhileActive) {
    // The count changes while the row is hidden, so only the activation can bring the new value to
    // the dots.
    view_->gameObject().SetActive(false);
    view_->count.SetValue(5);
    view_->gameObject().SetActive(true);
    EXPECT_EQ(Shown(), "11111") << "the change is shown on the next activation";
    view_->count.SetValue(0);
    EXPECT_EQ(Shown(), "00000");
}

TEST_F(DotViewTest, ACountAboveTheDotsFillsThemAllAndIsLogged) {
    engine::LogCapture log;
    view_->Redraw(7);
    EXPECT_EQ(Shown(), "11111");
    EXPECT_TRUE(log.ContainsError("has 5 dots and cannot show 7")) << log.Joined();
    // A negative count is drawn as an empty row.
    view_->Redraw(-2);
    EXPECT_EQ(Shown(), "00000");
}

}  // namespace
}  // namespace Velk::UI
