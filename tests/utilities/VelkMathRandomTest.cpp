// Random draws: the integer draw's rounding and its uneven ends, and that every operation takes
// its numbers from the engine's source in the documented ranges and order.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <ostream>

#include "MirroredRandom.h"
#include "utilities/VelkMath.h"

namespace Velk::Testing {
namespace {

using engine::Vector3;
using Utilities::VelkMath;

// A fixed seed makes each run draw the same numbers, so the statistical checks cannot pass on one
// run and fail on the next.
constexpr std::uint32_t kSeed = 20240611u;

TEST(VelkMathRandomTest, WholeNumbersFromZeroToTwoAreHalfAsLikelyAtTheEnds) {
    // The variable is not named again: VelkMath draws from the engine's current source, and
    // constructing this one puts the known seed there.
    engine::Random random(kSeed);
    constexpr int kDraws = 200000;
    std::array<int, 3> counts{};
    for (int i = 0; i < kDraws; ++i) {
        const int value = VelkMath::Random(0, 2);
        // ASSERT leaves the test before a value outside the range could index past the array.
        ASSERT_GE(value, 0);
        ASSERT_LE(value, 2);
        ++counts[static_cast<std::size_t>(value)];
    }
    // A float drawn evenly over [0, 2] rounds to 0 from a stretch of length 0.5, to 1 from a
    // length of 1 and to 2 from 0.5. With 200000 draws the standard deviation of each share is
    // about 0.001, so a tolerance of 0.01 leaves wide room.
    const std::array<double, 3> expected{0.25, 0.5, 0.25};
    for (std::size_t i = 0; i < counts.size(); ++i) {
        EXPECT_NEAR(static_cast<double>(counts[i]) / kDraws, expected[i], 0.01) << "value " << i;
    }
}

TEST(VelkMathRandomTest, WholeNumberRangeOfOneValueAlwaysGivesIt) {
    engine::Random random(kSeed);
    for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(VelkMath::Random(5, 5), 5);
        ASSERT_EQ(VelkMath::Random(-3, -3), -3);
    }
}

TEST(VelkMathRandomTest, WholeNumbersStayBetweenEndsGivenInEitherOrder) {
    engine::Random random(kSeed);
    std::array<int, 3> counts{};
    for (int i = 0; i < 1000; ++i) {
        const int value = VelkMath::Random(2, 0);
        ASSERT_GE(value, 0);
        ASSERT_LE(value, 2);
        ++counts[static_cast<std::size_t>(value)];
    }
    // Both ends must turn up: a reversed range that collapsed to one value would still pass the
    // bounds above.
    EXPECT_GT(counts[0], 0);
    EXPECT_GT(counts[2], 0);
}

TEST(VelkMathRandomTest, WholeNumbersStayBetweenEndsThatFloatsCannotHold) {
    // 16777217 and 16777219 are odd numbers above 2^24: as floats they become their neighbours.
    engine::Random random(kSeed);
    // The ends become 16777216 and 16777220, each one step outside the range, so a draw made in
    // floats has to be brought back between the int ends.
    for (int i = 0; i < 1000; ++i) {
        const int value = VelkMath::Random(16777217, 16777219);
        ASSERT_GE(value, 16777217);
        ASSERT_LE(value, 16777219);
    }
}

// One operation under test and what it must return, given a source seeded alike.
struct DrawCase {
    const char* name;
    // Takes no source because VelkMath finds the engine's own, while expected is handed the mirror
    // and repeats the same draws by hand.
    std::function<Vector3()> draw;
    std::function<Vector3(engine::Random&)> expected;
};

// GoogleTest finds this overload by the argument's type and prints the name with a failure. Names
// may hold spaces and commas here because the instantiation has no name function and the tests are
// numbered.
void PrintTo(const DrawCase& c, std::ostream* out) {
    *out << c.name;
}

class VelkMathDrawTest : public ::testing::TestWithParam<DrawCase> {};

TEST_P(VelkMathDrawTest, DrawsTheDocumentedRangesInOrder) {
    const DrawCase& c = GetParam();
    // Has to exist before the first draw. The engine's source and the mirror advance separately
    // and stay level as long as both sides draw equally many numbers.
    MirroredRandom sources(kSeed);
    // Several calls in a row: an operation drawing too few or too many numbers shows up as a
    // mismatch in the calls after the first.
    for (int call = 0; call < 4; ++call) {
        const Vector3 actual = c.draw();
        const Vector3 expected = c.expected(sources.mirror);
        ASSERT_EQ(actual, expected) << "call " << call;
    }
}

float Nearest(float value) {
    return std::nearbyint(value);
}  // ties to even by default

INSTANTIATE_TEST_SUITE_P(
    Table, VelkMathDrawTest,
    ::testing::Values(
        DrawCase{"float range", [] { return Vector3(VelkMath::Random(2.0f, 5.0f), 0, 0); },
                 [](engine::Random& r) { return Vector3(r.Range(2.0f, 5.0f), 0, 0); }},
        DrawCase{"whole-number range",
                 [] { return Vector3(static_cast<float>(VelkMath::Random(-4, 9)), 0, 0); },
                 [](engine::Random& r) { return Vector3(Nearest(r.Range(-4.0f, 9.0f)), 0, 0); }},
        DrawCase{"amplitude", [] { return Vector3(VelkMath::RandomByAmplitude(3.0f), 0, 0); },
                 [](engine::Random& r) { return Vector3(r.Range(-3.0f, 3.0f), 0, 0); }},
        DrawCase{"sign", [] { return Vector3(static_cast<float>(VelkMath::RandomSign()), 0, 0); },
                 [](engine::Random& r) { return Vector3(r.value() > 0.5f ? 1.0f : -1.0f, 0, 0); }},
        DrawCase{"float from a range vector",
                 [] {
                     // x is the start and y the end, kept in that order even when x is larger:
                     // swapping them could turn the same draw into a different number.
                     return Vector3(VelkMath::RandomFloat({4.0f, -1.0f}), 0, 0);
                 },
                 [](engine::Random& r) { return Vector3(r.Range(4.0f, -1.0f), 0, 0); }},
        DrawCase{"whole number from a range vector, ends truncated toward zero",
                 [] {
                     // The ends become -2 and 2 before the draw; rounding them instead would give
                     // -3 and 3, a wider range.
                     return Vector3(static_cast<float>(VelkMath::RandomInt({-2.7f, 2.9f})), 0, 0);
                 },
                 [](engine::Random& r) { return Vector3(Nearest(r.Range(-2.0f, 2.0f)), 0, 0); }},
        DrawCase{"box between two corners",
                 [] { return VelkMath::RandomPointInsideBox(Vector3(1, 2, 3), Vector3(4, -5, 6)); },
                 [](engine::Random& r) {
                     // Each coordinate gets its own variable because C++ leaves the evaluation
                     // order of constructor arguments open: drawing inside Vector3(...) could take
                     // the numbers in another order. y runs from the first corner's 2 down to the
                     // second's -5.
                     const float x = r.Range(1.0f, 4.0f);
                     const float y = r.Range(2.0f, -5.0f);
                     const float z = r.Range(3.0f, 6.0f);
                     return Vector3(x, y, z);
                 }},
        DrawCase{"box of half sizes", [] { return VelkMath::RandomPointInsideBox(1, 2, 3); },
                 [](engine::Random& r) {
                     const float x = r.Range(-1.0f, 1.0f);
                     const float y = r.Range(-2.0f, 2.0f);
                     const float z = r.Range(-3.0f, 3.0f);
                     return Vector3(x, y, z);
                 }},
        DrawCase{"box of sizes, positive only",
                 [] { return VelkMath::RandomPointInsideBox(1, 2, 3, false); },
                 [](engine::Random& r) {
                     // With false as the last argument each coordinate starts at 0 rather than at
                     // minus the size.
                     const float x = r.Range(0.0f, 1.0f);
                     const float y = r.Range(0.0f, 2.0f);
                     const float z = r.Range(0.0f, 3.0f);
                     return Vector3(x, y, z);
                 }},
        DrawCase{"cube", [] { return VelkMath::RandomPointInsideBox(2.0f); },
                 [](engine::Random& r) {
                     // One size for all three axes still costs three separate draws, not one
                     // shared number.
                     const float x = r.Range(-2.0f, 2.0f);
                     const float y = r.Range(-2.0f, 2.0f);
                     const float z = r.Range(-2.0f, 2.0f);
                     return Vector3(x, y, z);
                 }},
        DrawCase{"cube, positive only", [] { return VelkMath::RandomPointInsideBox(2.0f, false); },
                 [](engine::Random& r) {
                     const float x = r.Range(0.0f, 2.0f);
                     const float y = r.Range(0.0f, 2.0f);
                     const float z = r.Range(0.0f, 2.0f);
                     return Vector3(x, y, z);
                 }},
        DrawCase{"square", [] { return VelkMath::RandomPointInsideBox2D(2.0f); },
                 [](engine::Random& r) {
                     const float x = r.Range(-2.0f, 2.0f);
                     const float y = r.Range(-2.0f, 2.0f);
                     r.value();  // z is drawn over [0, 0]
                     return Vector3(x, y, 0.0f);
                 }},
        DrawCase{"square, positive only",
                 [] { return VelkMath::RandomPointInsideBox2D(2.0f, false); },
                 [](engine::Random& r) {
                     const float x = r.Range(0.0f, 2.0f);
                     const float y = r.Range(0.0f, 2.0f);
                     // Without this draw the mirror would fall one number behind in each call, and
                     // the second call would already compare different draws.
                     r.value();
                     return Vector3(x, y, 0.0f);
                 }}));

TEST(VelkMathRandomTest, RandomRotationDrawsEachEulerAngleFromMinus360To360) {
    MirroredRandom sources(kSeed);
    for (int call = 0; call < 4; ++call) {
        const engine::Quaternion actual = VelkMath::RandomRotation();
        // The draws must be taken in the order x, y, z, since swapping two of them would give
        // another rotation from the same numbers.
        const float x = sources.mirror.Range(-360.0f, 360.0f);
        const float y = sources.mirror.Range(-360.0f, 360.0f);
        const float z = sources.mirror.Range(-360.0f, 360.0f);
        EXPECT_EQ(actual, engine::Euler({x, y, z})) << "call " << call;
    }
}

}  // namespace
}  // namespace Velk::Testing
