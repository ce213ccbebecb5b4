// The playing clock on its own: rate counts over fixed steps, bursts and their cycles, loops,
// the start delay, the end of a pass that does not loop, and the ages reported within a step.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/render/particles/EmissionSchedule.h"
#include "engine/time/Random.h"

namespace engine {
namespace {

// Records the age of every particle asked for; refuses once `room` is used up.
class RecordingSink final : public EmissionSink {
public:
    // The default room of 1 << 20, about a million, is far above what these tests emit, so a sink
    // refuses only where a test passes a smaller room.
    explicit RecordingSink(int room = 1 << 20) : room_(room) {}
    bool Emit(float age) override {
        // The check comes before the append, so the list stops growing at `room_` entries and a
        // refused age leaves no trace in it.
        if (static_cast<int>(ages.size()) >= room_) {
            return false;
        }
        ages.push_back(age);
        return true;
    }
    int count() const { return static_cast<int>(ages.size()); }
    std::vector<float> ages;

private:
    int room_;
};

class EmissionScheduleTest : public ::testing::Test {
protected:
    // One-second passes and no rate are the common ground: a test that sets only bursts counts
    // only burst particles, and a test that sets a rate can read seconds as passes.
    EmissionScheduleTest() {
        main.duration = 1.0f;
        emission.rateOverTime = 0.0f;
    }
    // Advances `steps` frames of `seconds`; the result of the last Advance.
    bool Run(int steps, float seconds = 0.02f) {
        // Starting at true means a call with no steps reports a running schedule. The schedule,
        // the random numbers and the sink are members, so a second Run goes on where the first
        // stopped and the counts add up.
        bool running = true;
        for (int i = 0; i < steps; ++i) {
            running = schedule.Advance(main, emission, seconds, random, sink);
        }
        return running;
    }

    ParticleMain main;
    ParticleEmission emission;
    EmissionSchedule schedule;
    Random random{1};
    RecordingSink sink;
};

struct RateCase {
    const char* name;
    float rate;
    float step;
    int steps;  // together one second
};

class RateTest : public EmissionScheduleTest, public ::testing::WithParamInterface<RateCase> {};

// Neither 0.02 nor 1/60 nor 1/30 is exact in binary, so the summed steps may land a hair beside
// one second. The test wants the pass over in the last step all the same, with the full count out
// and no extra particle afterwards.
TEST_P(RateTest, EmitsTheRateInOneSecondOfFixedSteps) {
    const RateCase& c = GetParam();
    emission.rateOverTime = c.rate;
    main.looping = false;
    EXPECT_FALSE(Run(c.steps, c.step)) << "a pass of one second has ended";
    EXPECT_EQ(sink.count(), static_cast<int>(c.rate));
    Run(10, c.step);
    EXPECT_EQ(sink.count(), static_cast<int>(c.rate)) << "nothing after the pass";
}

// Most of these rates give no whole number of particles per step, so the fraction has to be
// carried over: 25 a second at 0.02 s is half a particle per step, 60 is 1.2, 7 at 1/60 s is about
// 0.12 and 50 at 1/30 s about 1.67.
INSTANTIATE_TEST_SUITE_P(Rates, RateTest,
                         ::testing::Values(RateCase{"Ten", 10.0f, 0.02f, 50},
                                           RateCase{"TwentyFive", 25.0f, 0.02f, 50},
                                           RateCase{"Sixty", 60.0f, 0.02f, 50},
                                           RateCase{"SevenAt60Hz", 7.0f, 1.0f / 60.0f, 60},
                                           RateCase{"FiftyAt30Hz", 50.0f, 1.0f / 30.0f, 30}),
                         [](const auto& info) { return info.param.name; });

TEST_F(EmissionScheduleTest, RateCarriesOnAcrossLoops) {
    emission.rateOverTime = 10.0f;
    main.looping = true;
    // 150 steps of 0.02 s are three passes of one second, so 10 a second gives 30. A fraction lost
    // at each wrap would show up as a smaller count.
    EXPECT_TRUE(Run(150));
    EXPECT_EQ(sink.count(), 30);
}

TEST_F(EmissionScheduleTest, ReportsWhenInTheStepEachParticleWasBorn) {
    emission.rateOverTime = 10.0f;
    // The age is the step's end minus the due time: 0.25 - 0.1 = 0.15 and 0.25 - 0.2 = 0.05, with
    // the older particle asked for first.
    Run(1, 0.25f);  // due at 0.1 and 0.2
    ASSERT_EQ(sink.count(), 2);
    EXPECT_NEAR(sink.ages[0], 0.15f, 1e-5f);
    EXPECT_NEAR(sink.ages[1], 0.05f, 1e-5f);
}

struct BurstCase {
    const char* name;
    // The initialisers below give time, count, cycles and interval in that order; zero cycles
    // means repeating until the pass ends.
    ParticleBurst burst;
    int steps;  // of 0.02 s
    int expected;
};

class BurstTest : public EmissionScheduleTest, public ::testing::WithParamInterface<BurstCase> {};

TEST_P(BurstTest, FiresItsCyclesWithinEachPass) {
    const BurstCase& c = GetParam();
    main.looping = true;
    emission.bursts = {c.burst};
    Run(c.steps);
    EXPECT_EQ(sink.count(), c.expected);
}

// A pass lasts one second, or 50 steps. 24 steps reach 0.48 s and 26 reach 0.52 s, so rounding
// cannot blur the checks around 0.5 s. Three cycles from 0.1 s fire at 0.1, 0.3 and 0.5, giving 6
// particles a pass and 12 in two. Endless cycles fire at 0, 0.25, 0.5 and 0.75, so 4 a pass and 8
// in two. A burst due exactly at the pass's end does not fire, and without an interval the four
// cycles collapse into one.
INSTANTIATE_TEST_SUITE_P(
    Bursts, BurstTest,
    ::testing::Values(BurstCase{"AtStartInFirstStep", {0.0f, CountRange(7), 1, 0.01f}, 1, 7},
                      BurstCase{"NotBeforeItsTime", {0.5f, CountRange(3), 1, 0.01f}, 24, 0},
                      BurstCase{"AtItsTime", {0.5f, CountRange(3), 1, 0.01f}, 26, 3},
                      BurstCase{"ThreeCycles", {0.1f, CountRange(2), 3, 0.2f}, 30, 6},
                      BurstCase{"CyclesAgainNextPass", {0.1f, CountRange(2), 3, 0.2f}, 100, 12},
                      BurstCase{
                          "EndlessCyclesUntilPassEnds", {0.0f, CountRange(1), 0, 0.25f}, 100, 8},
                      BurstCase{"AtTheVeryEndNever", {1.0f, CountRange(2), 1, 0.01f}, 100, 0},
                      BurstCase{"NoIntervalFiresOnce", {0.0f, CountRange(5), 4, 0.0f}, 50, 5},
                      BurstCase{"BeyondThePassNever", {1.5f, CountRange(5), 1, 0.01f}, 100, 0}),
    [](const auto& info) { return info.param.name; });

TEST_F(EmissionScheduleTest, BurstCountRangeStaysWithinItsEnds) {
    main.looping = true;
    emission.bursts = {{0.0f, CountRange(2, 4), 1, 0.01f}};
    std::vector<int> perPass;
    for (int pass = 0; pass < 40; ++pass) {
        const int before = sink.count();
        // 50 steps make exactly one pass, so the difference in the count is what a single burst
        // drew from the range.
        Run(50);
        perPass.push_back(sink.count() - before);
    }
    // Both ends are inclusive and must both turn up in the 40 draws; the fixed seed makes the
    // outcome the same on every run.
    EXPECT_EQ(*std::min_element(perPass.begin(), perPass.end()), 2);
    EXPECT_EQ(*std::max_element(perPass.begin(), perPass.end()), 4);
}

TEST_F(EmissionScheduleTest, StartDelayHoldsEverythingBack) {
    emission.bursts = {{0.0f, CountRange(4), 1, 0.01f}};
    // 25 steps use up the 0.5 s of delay without starting the pass, and `time()` stays at 0
    // because the delay is not part of the pass. The burst at time 0 then comes with step 26.
    schedule.Restart(0.5f);
    Run(25);
    EXPECT_EQ(sink.count(), 0);
    EXPECT_FLOAT_EQ(schedule.time(), 0.0f);
    Run(1);
    EXPECT_EQ(sink.count(), 4);
}

TEST_F(EmissionScheduleTest, RestartRewindsAndRearmsBursts) {
    main.looping = false;
    emission.bursts = {{0.0f, CountRange(3), 1, 0.01f}};
    // 60 steps are 1.2 s, past the end of the only pass. The sink is not emptied by Restart, so
    // the 6 below is 3 from each playing.
    EXPECT_FALSE(Run(60));
    EXPECT_TRUE(schedule.finished());
    schedule.Restart(0.0f);
    EXPECT_FALSE(schedule.finished());
    EXPECT_TRUE(Run(1));
    EXPECT_EQ(sink.count(), 6);
}

TEST_F(EmissionScheduleTest, AFullSinkDropsTheRestWithoutOwingThem) {
    RecordingSink small(5);
    // A rate of 1e9 makes 20 million particles due in one 0.02 s step, while the sink takes five.
    emission.rateOverTime = 1e9f;
    schedule.Advance(main, emission, 0.02f, random, small);
    EXPECT_EQ(small.count(), 5);
    RecordingSink later;
    // With the rate back at zero, anything the same schedule still hands to the new sink could
    // only be a debt from the refused step.
    emission.rateOverTime = 0.0f;
    schedule.Advance(main, emission, 0.02f, random, later);
    EXPECT_EQ(later.count(), 0) << "refused particles are not made up for later";
}

TEST_F(EmissionScheduleTest, TooShortADurationStillEndsAPass) {
    main.duration = 0.0f;
    main.looping = false;
    emission.rateOverTime = 100.0f;
    // At 100 a second, five particles correspond to a pass of about 0.05 s. The third step, ending
    // at 0.06 s, crosses that end, which is why the count is not six.
    EXPECT_FALSE(Run(3));
    EXPECT_EQ(sink.count(), 5) << "a pass lasts at least the minimum duration";
}

}  // namespace
}  // namespace engine
