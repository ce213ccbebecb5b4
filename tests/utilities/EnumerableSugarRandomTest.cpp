// Random picks and shuffles: the draws they make from the engine's source, their errors, and that
// a shuffle is a new, complete rearrangement that leaves its input alone.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <numeric>
#include <ranges>
#include <span>
#include <string>
#include <vector>

#include "core/GameError.h"
#include "engine/time/Random.h"
#include "utilities/EnumerableSugar.h"
#include "utilities/VelkMath.h"

namespace Velk::Testing {
namespace {

using ::testing::ElementsAreArray;
using Utilities::EnumerableSugar;
using Utilities::VelkMath;

// Checks random picks and shuffles against the draws they should consume. A test binds a source
// seeded with kPickSeed, Replay runs a second source with the same seed to learn which numbers
// come next, and the calls under test must follow those numbers one for one. The test's own source
// has to be made first, so that it is bound again, still at its first draw, when Replay ends. The
// tests of distribution and rearrangement count or compare results instead.
constexpr std::uint32_t kPickSeed = 977u;

// What `count` calls of VelkMath::Random(min, max) give from a source seeded with `seed`. The
// replaying source is bound only while this runs; the one bound before is bound again after.
std::vector<int> Replay(std::uint32_t seed, int min, int max, int count) {
    // Nothing names this object again, yet VelkMath::Random draws from it while it lives. Without
    // it the loop would consume the caller's own draws.
    engine::Random replay(seed);
    std::vector<int> draws;
    for (int i = 0; i < count; ++i) {
        draws.push_back(VelkMath::Random(min, max));
    }
    return draws;
}

// The range given to Replay is inclusive, 0 to 3 for four elements. Each pick must use exactly one
// draw, because an extra or skipped one would shift all later indices; hence the loop stops at the
// first mismatch.
TEST(GetRandomElementTest, TakesTheElementAtTheIndexVelkMathDraws) {
    engine::Random random(kPickSeed);
    const std::vector<std::string> list = {"a", "b", "c", "d"};
    const std::vector<int> indices = Replay(kPickSeed, 0, 3, 50);
    for (std::size_t i = 0; i < indices.size(); ++i) {
        ASSERT_EQ(EnumerableSugar::GetRandomElement(list),
                  list[static_cast<std::size_t>(indices[i])])
            << "draw " << i;
    }
}

TEST(GetRandomElementTest, ArraysAndSpansDrawTheSameWay) {
    engine::Random random(kPickSeed);
    const std::array<int, 3> array = {10, 20, 30};
    int values[] = {40, 50, 60};
    const std::vector<int> indices = Replay(kPickSeed, 0, 2, 40);
    // Each round makes two picks, so the replayed count has to be even: with 40 draws the last
    // round has i = 38 and reads indices 38 and 39. The array pick takes the even draw, the span
    // pick the odd one.
    for (std::size_t i = 0; i < indices.size(); i += 2) {
        const auto index = static_cast<std::size_t>(indices[i]);
        const auto next = static_cast<std::size_t>(indices[i + 1]);
        ASSERT_EQ(EnumerableSugar::GetRandomElement(array), array[index]) << "draw " << i;
        ASSERT_EQ(EnumerableSugar::GetRandomElement(std::span(values)), values[next])
            << "draw " << i + 1;
    }
}

// Each value equals its index, so the pick itself selects the counter. The shares are those of a
// uniform number between 0 and 2 after rounding: 0 and 2 each own half a unit, 1 owns a whole one.
// Equal chances would give 0.333 and fail, since the tolerance of 0.01 allows the middle count
// only 49000 to 51000.
TEST(GetRandomElementTest, TheEndsOfThreeAreHalfAsLikelyAsTheMiddle) {
    engine::Random random(kPickSeed);
    const std::vector<int> list = {0, 1, 2};
    constexpr int kDraws = 100000;
    std::array<int, 3> counts{};
    for (int i = 0; i < kDraws; ++i) {
        ++counts[static_cast<std::size_t>(EnumerableSugar::GetRandomElement(list))];
    }
    const std::array<double, 3> expected = {0.25, 0.5, 0.25};
    for (std::size_t i = 0; i < counts.size(); ++i) {
        EXPECT_NEAR(static_cast<double>(counts[i]) / kDraws, expected[i], 0.01) << "index " << i;
    }
}

TEST(GetRandomElementTest, OneElementIsAlwaysTheOne) {
    engine::Random random(kPickSeed);
    const std::vector<std::string> list = {"only"};
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(EnumerableSugar::GetRandomElement(list), "only");
    }
}

// The first element decides: both null-first sequences hold a usable pointer second and are
// refused all the same. A span reports the array message, not the list one.
TEST(GetRandomElementTest, NullOrEmptySequencesAreRefusedWithTheirMessage) {
    engine::Random random(kPickSeed);
    int value = 1;
    const std::vector<int*> nullFirst = {nullptr, &value};
    const std::array<int*, 2> nullFirstArray = {nullptr, &value};
    struct Case {
        const char* name;
        std::function<void()> pick;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"empty list", [] { EnumerableSugar::GetRandomElement(std::vector<int>{}); },
         "You trying to get random element from null or empty list!"},
        {"list with a null first", [&] { EnumerableSugar::GetRandomElement(nullFirst); },
         "You trying to get random element from null or empty list!"},
        {"empty array", [] { EnumerableSugar::GetRandomElement(std::array<int, 0>{}); },
         "You trying to get random element from null or empty array!"},
        {"array with a null first", [&] { EnumerableSugar::GetRandomElement(nullFirstArray); },
         "You trying to get random element from null or empty array!"},
        {"empty span", [] { EnumerableSugar::GetRandomElement(std::span<const int>()); },
         "You trying to get random element from null or empty array!"},
    };
    for (const Case& c : cases) {
        try {
            c.pick();
            ADD_FAILURE() << c.name << " did not throw";
        } catch (const GameError& error) {
            EXPECT_STREQ(error.what(), c.message) << c.name;
        }
    }
}

TEST(ShuffleTest, TwoElementsSwapExactlyWhenTheComparisonAnswersPlusOne) {
    engine::Random random(kPickSeed);
    const std::vector<int> pair = {1, 2};
    // 1 - 2 * Random(0, 1) is +1 when the draw is 0: the first element sorts after the second.
    for (const int draw : Replay(kPickSeed, 0, 1, 64)) {
        // Draw 0 gives 1 - 0 = 1 and the pair comes back as {2, 1}; draw 1 gives 1 - 2 = -1 and it
        // stays {1, 2}. This holds for 64 rounds only if a shuffle of two takes one draw each
        // time.
        const std::vector<int> expected = draw == 0 ? std::vector<int>{2, 1} : pair;
        ASSERT_THAT(EnumerableSugar::Shuffle(pair), ElementsAreArray(expected));
    }
}

TEST(ShuffleTest, ReturnsANewRearrangementAndLeavesTheInputAlone) {
    engine::Random random(kPickSeed);
    std::vector<std::string> input = {"a", "b", "c", "d", "e", "f", "g"};
    const std::vector<std::string> original = input;
    for (int i = 0; i < 50; ++i) {
        const std::vector<std::string> shuffled = EnumerableSugar::Shuffle(input);
        ASSERT_EQ(input, original);
        // The four-iterator form also compares lengths, so a lost or doubled element fails as well
        // as a foreign one.
        ASSERT_TRUE(
            std::is_permutation(shuffled.begin(), shuffled.end(), input.begin(), input.end()));
    }
}

TEST(ShuffleTest, EveryElementReachesEveryPosition) {
    engine::Random random(kPickSeed);
    constexpr std::size_t kCount = 9;
    std::vector<int> input(kCount);
    std::iota(input.begin(), input.end(), 0);
    std::array<std::array<int, kCount>, kCount> seenAt{};  // [element][position]
    for (int i = 0; i < 5000; ++i) {
        const std::vector<int> shuffled = EnumerableSugar::Shuffle(input);
        for (std::size_t position = 0; position < kCount; ++position) {
            // The input holds its own indices, so the value found at a position is the element's
            // row. Even chances would put about 5000 / 9 = 555 hits in each cell; the test asks
            // only for more than zero.
            ++seenAt[static_cast<std::size_t>(shuffled[position])][position];
        }
    }
    for (std::size_t element = 0; element < kCount; ++element) {
        for (std::size_t position = 0; position < kCount; ++position) {
            EXPECT_GT(seenAt[element][position], 0)
                << "element " << element << " never at " << position;
        }
    }
}

TEST(ShuffleTest, AnArrayGivesAnArrayAndAnySequenceAList) {
    engine::Random random(kPickSeed);
    const std::array<int, 5> array = {1, 2, 3, 4, 5};
    const std::array<int, 5> shuffledArray = EnumerableSugar::Shuffle(array);
    EXPECT_TRUE(std::is_permutation(shuffledArray.begin(), shuffledArray.end(), array.begin()));
    EXPECT_THAT(array, ElementsAreArray({1, 2, 3, 4, 5}));

    const std::vector<int> fromView = EnumerableSugar::Shuffle(std::views::iota(0, 6));
    const std::vector<int> counted = {0, 1, 2, 3, 4, 5};
    EXPECT_TRUE(
        std::is_permutation(fromView.begin(), fromView.end(), counted.begin(), counted.end()));
}

TEST(ShuffleTest, EmptyAndSingleSequencesDrawNothing) {
    engine::Random random(kPickSeed);
    EXPECT_TRUE(EnumerableSugar::Shuffle(std::vector<int>{}).empty());
    EXPECT_THAT(EnumerableSugar::Shuffle(std::vector<int>{4}), ElementsAreArray({4}));
    // The source is untouched: the next draw is the first one of the seed.
    const int firstOfSeed = Replay(kPickSeed, 0, 1000, 1).front();
    // Had either shuffle drawn, this would be a later number of the seed. Replay ran on a source
    // of its own and did not advance this one.
    EXPECT_EQ(VelkMath::Random(0, 1000), firstOfSeed);
}

}  // namespace
}  // namespace Velk::Testing
