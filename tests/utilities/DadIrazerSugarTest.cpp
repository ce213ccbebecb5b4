// Mapping a value between ranges, and the clockwise angle of a direction from straight up.
#include <gtest/gtest.h>

#include <ostream>

#include "ObjectScene.h"
#include "core/GameError.h"
#include "utilities/DadIrazerSugar.h"

namespace Velk::Testing {
namespace {

using engine::Vector2;
using engine::Vector3;

// A row for DoubleLerp. Both ranges are stored as a start in x and an end in y, and the start may
// be the larger one.
struct LerpCase {
    const char* name;
    float data;
    Vector2 input;
    Vector2 output;
    float expected;
};

// GoogleTest finds this by argument type and prints the row's name in its output instead of the
// raw bytes.
void PrintTo(const LerpCase& c, std::ostream* out) {
    *out << c.name;
}

class DoubleLerpTest : public ::testing::TestWithParam<LerpCase> {};

TEST_P(DoubleLerpTest, MapsBetweenRanges) {
    const LerpCase& c = GetParam();
    EXPECT_NEAR(DadIrazerSugar::DoubleLerp(c.data, c.input, c.output), c.expected, 1e-5f);
}

// The value's share of the input range is limited to 0..1 and then applied to the output range.
// For the reversed input, 2.5 in 10..0 gives (2.5 - 10) / (0 - 10) = 0.75, while 20 gives -1,
// which is held at 0. An input of no width would divide by zero, so the start of the output, 7, is
// expected.
INSTANTIATE_TEST_SUITE_P(
    Table, DoubleLerpTest,
    ::testing::Values(LerpCase{"inside", 5.0f, {0, 10}, {100, 200}, 150.0f},
                      LerpCase{"below the input", -5.0f, {0, 10}, {100, 200}, 100.0f},
                      LerpCase{"above the input", 15.0f, {0, 10}, {100, 200}, 200.0f},
                      LerpCase{"falling output", 2.5f, {0, 10}, {1, 0}, 0.75f},
                      LerpCase{"reversed input, inside", 2.5f, {10, 0}, {0, 1}, 0.75f},
                      LerpCase{"reversed input, above it", 20.0f, {10, 0}, {0, 1}, 0.0f},
                      LerpCase{"reversed input, below it", -20.0f, {10, 0}, {0, 1}, 1.0f},
                      LerpCase{"input of no width", 3.0f, {3, 3}, {7, 9}, 7.0f}));

// Only the direction from one point to the other matters, so an offset start or a longer vector
// changes nothing.
struct AngleCase {
    const char* name;
    Vector3 from;
    Vector3 to;
    float expected;
};

void PrintTo(const AngleCase& c, std::ostream* out) {
    *out << c.name;
}

class AngleBetween360Test : public ::testing::TestWithParam<AngleCase> {};

TEST_P(AngleBetween360Test, IsTheClockwiseAngleFromUp) {
    const AngleCase& c = GetParam();
    EXPECT_NEAR(DadIrazerSugar::AngleBetween360(c.from, c.to), c.expected, 1e-3f);
}

// Angles grow clockwise: right is 90, down 180, left 270. Straight up is 360 rather than 0, and
// two equal points give the same 360, so callers can't tell these two cases apart by the result.
INSTANTIATE_TEST_SUITE_P(
    Table, AngleBetween360Test,
    ::testing::Values(AngleCase{"right", {0, 0, 0}, {1, 0, 0}, 90.0f},
                      AngleCase{"left", {0, 0, 0}, {-1, 0, 0}, 270.0f},
                      AngleCase{"up", {0, 0, 0}, {0, 3, 0}, 360.0f},
                      AngleCase{"up and right", {0, 0, 0}, {2, 2, 0}, 45.0f},
                      AngleCase{"down and left", {0, 0, 0}, {-1, -1, 0}, 225.0f},
                      AngleCase{"down", {0, 0, 0}, {0, -4, 0}, 180.0f},
                      AngleCase{"from an offset point", {5, 5, 0}, {6, 5, 0}, 90.0f},
                      AngleCase{"the same point", {1, 2, 3}, {1, 2, 3}, 360.0f}));

TEST(AngleBetween360Test, TransformsUseTheirPositions) {
    ObjectScene objects;
    const engine::Transform& a = objects.Place("A", {2.0f, 2.0f, 0.0f});
    const engine::Transform& b = objects.Place("B", {1.0f, 2.0f, 0.0f});
    // From A to B is (-1, 0, 0), straight left. Swapped arguments would give 90, so the order is
    // checked as well.
    EXPECT_NEAR(DadIrazerSugar::AngleBetween360(&a, &b), 270.0f, 1e-3f);
}

TEST(AngleBetween360Test, NullTransformsAreRefusedNamingTheOperation) {
    ObjectScene objects;
    const engine::Transform& a = objects.Place("A", {0.0f, 0.0f, 0.0f});
    // Puts the null on each side in turn. The pair type is spelled out because a bare nullptr
    // would not let the list's type be deduced.
    for (const auto& [from, to] :
         {std::pair<const engine::Transform*, const engine::Transform*>{nullptr, &a},
          {&a, nullptr}}) {
        try {
            DadIrazerSugar::AngleBetween360(from, to);
            // Reached only when nothing was thrown. An exception of another type isn't caught
            // below and fails the test too.
            FAIL() << "a null transform was accepted";
        } catch (const GameError& error) {
            EXPECT_NE(std::string(error.what()).find("AngleBetween360"), std::string::npos)
                << error.what();
        }
    }
}

}  // namespace
}  // namespace Velk::Testing
