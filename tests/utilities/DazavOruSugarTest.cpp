// Coin flips, chances and boxes drawn from the engine's source, and the forwarding shortcuts.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "MirroredRandom.h"
#include "ObjectScene.h"
#include "utilities/DazavOruSugar.h"

namespace Velk::Testing {
namespace {

using engine::Vector3;

// The same seed on both sides makes the runs repeatable, so the statistical checks can't fail by
// chance from one run to the next.
constexpr std::uint32_t kSeed = 777u;
constexpr int kCalls = 64;

// One decision under test and the draw it must follow, given a source seeded alike.
struct ChanceCase {
    const char* name;
    // Draws from the engine's source, whereas expected is handed the mirror, so the two never
    // consume each other's numbers.
    std::function<bool()> decide;
    std::function<bool(engine::Random&)> expected;
};

void PrintTo(const ChanceCase& c, std::ostream* out) {
    *out << c.name;
}

class DazavOruChanceTest : public ::testing::TestWithParam<ChanceCase> {};

TEST_P(DazavOruChanceTest, FollowsOneDrawPerCall) {
    const ChanceCase& c = GetParam();
    // Must be set up before the first decision, so that both sequences start at the same place.
    MirroredRandom sources(kSeed);
    int yes = 0;
    for (int call = 0; call < kCalls; ++call) {
        const bool decided = c.decide();
        // One draw is taken on each side per call. If the code under test drew twice or not at
        // all, the sequences would drift apart and a later call would differ. The check is fatal,
        // so the first mismatch is the one reported.
        ASSERT_EQ(decided, c.expected(sources.mirror)) << "call " << call;
        yes += decided ? 1 : 0;
    }
    // Only meaningful for chances strictly between 0 and 1, which every row below uses.
    EXPECT_GT(yes, 0);
    // Together with the check above, this rules out a sequence in which the decision never
    // changes, where a constant answer would pass.
    EXPECT_LT(yes, kCalls);
}

// The comparisons differ on purpose: a coin needs a draw strictly above 0.5, while Yes(0.3) also
// accepts a draw equal to 0.3. No takes the opposite of the same test. The arguments 123 and -9
// have no influence on the outcome.
INSTANTIATE_TEST_SUITE_P(
    Table, DazavOruChanceTest,
    ::testing::Values(ChanceCase{"flip coin", [] { return DazavOruSugar::FlipCoin(); },
                                 [](engine::Random& r) { return r.value() > 0.5f; }},
                      ChanceCase{"flip coin on a number",
                                 [] { return DazavOruSugar::FlipCoin(123.0f); },
                                 [](engine::Random& r) { return r.value() > 0.5f; }},
                      ChanceCase{"random sign is positive",
                                 [] { return DazavOruSugar::RandomSign(-9.0f) == 1; },
                                 [](engine::Random& r) { return r.value() > 0.5f; }},
                      ChanceCase{"yes", [] { return DazavOruSugar::Yes(0.3f); },
                                 [](engine::Random& r) { return 0.3f >= r.value(); }},
                      ChanceCase{"no", [] { return DazavOruSugar::No(0.3f); },
                                 [](engine::Random& r) { return !(0.3f >= r.value()); }}));

TEST(DazavOruSugarTest, RandomSignIsOneOrMinusOne) {
    engine::Random random(kSeed);
    for (int call = 0; call < kCalls; ++call) {
        const int sign = DazavOruSugar::RandomSign(0.0f);
        // Zero is never returned, even for an argument of zero.
        ASSERT_TRUE(sign == 1 || sign == -1) << sign;
    }
}

// A chance of 1 holds for any draw up to and including 1, because the comparison is inclusive.
TEST(DazavOruSugarTest, CertainChancesAlwaysHold) {
    engine::Random random(kSeed);
    for (int call = 0; call < kCalls; ++call) {
        ASSERT_TRUE(DazavOruSugar::Yes(1.0f));
        ASSERT_FALSE(DazavOruSugar::No(1.0f));
    }
}

TEST(DazavOruSugarTest, BoxOnTheGroundHasNoHeight) {
    MirroredRandom sources(kSeed);
    for (int call = 0; call < 4; ++call) {
        const Vector3 point = DazavOruSugar::RandomPointInsideBoxY0(3.0f);
        // The argument is a half extent: 3 gives -3..3 on x and z. Each draw has its own statement
        // because the order in which constructor arguments are evaluated is not fixed.
        const float x = sources.mirror.Range(-3.0f, 3.0f);
        sources.mirror.value();  // y is drawn over [0, 0]
        const float z = sources.mirror.Range(-3.0f, 3.0f);
        // Exact equality is right here, as both sides do the same arithmetic on the same draws.
        ASSERT_EQ(point, Vector3(x, 0.0f, z)) << "call " << call;
    }
}

TEST(DazavOruSugarTest, BoxOfAVectorDrawsEachAxisFromItsComponent) {
    MirroredRandom sources(kSeed);
    for (int call = 0; call < 4; ++call) {
        // With false the box starts at the origin and runs to the component, so y lies in 0..2 and
        // not in -2..2. The draws must come in the order x, y, z.
        const Vector3 point = DazavOruSugar::RandomPointInsideBox(Vector3(1, 2, 3), false);
        const float x = sources.mirror.Range(0.0f, 1.0f);
        const float y = sources.mirror.Range(0.0f, 2.0f);
        const float z = sources.mirror.Range(0.0f, 3.0f);
        ASSERT_EQ(point, Vector3(x, y, z)) << "call " << call;
    }
}

TEST(DazavOruSugarTest, DistancesAndAbsoluteValues) {
    ObjectScene objects;
    const engine::Transform& a = objects.Place("A", {1.0f, 1.0f, 1.0f});
    const engine::Transform& b = objects.Place("B", {1.0f, 4.0f, 5.0f});
    // The difference is (0, 3, 4), whose length is 5.
    EXPECT_FLOAT_EQ(DazavOruSugar::DistanceTo(a, b), 5.0f);
    EXPECT_FLOAT_EQ(DazavOruSugar::DistanceTo(Vector3(0.0f), Vector3(0.0f, -2.0f, 0.0f)), 2.0f);
    EXPECT_FLOAT_EQ(DazavOruSugar::Abs(-0.25f), 0.25f);
    // The integer argument is compared with an integer, unlike the float above.
    EXPECT_EQ(DazavOruSugar::Abs(-3), 3);
}

}  // namespace
}  // namespace Velk::Testing
