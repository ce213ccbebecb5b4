// Seeding at launch: the persisted launch counter goes up by one per launch and the random
// source is seeded from it and the frame duration, truncated to an int, with everything the int
// cannot hold giving the smallest int.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <ostream>

#include "engine/storage/Database.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/time/Random.h"
#include "engine/time/Time.h"
#include "support/TempDirectory.h"
#include "utilities/VelkMath.h"

namespace Velk::Testing {
namespace {

using Utilities::VelkMath;

constexpr std::int32_t kSmallestSeed = std::numeric_limits<std::int32_t>::min();
constexpr int kLargestSeed = std::numeric_limits<int>::max();

// What one start of the game has: the save file opened, a clock one frame in, a random source.
class Launch {
public:
    Launch(const std::filesystem::path& saveFile, float frameSeconds)
        : database_(saveFile), store_(database_) {
        time_.BeginFrame(frameSeconds);
    }

    engine::KeyValueStore& store() { return store_; }
    engine::Random& random() { return random_; }

private:
    engine::Database database_;
    engine::KeyValueStore store_;
    engine::Time time_;
    engine::Random random_{12345u};  // anything but the seeds the tests expect
};

void ExpectSeededWith(engine::Random& random, std::int32_t seed) {
    engine::Random expected(static_cast<std::uint32_t>(seed));
    for (int i = 0; i < 8; ++i) {
        ASSERT_EQ(random.NextRaw(), expected.NextRaw()) << "draw " << i << ", seed " << seed;
    }
}

TEST(VelkMathSeedTest, TwoLaunchesOnOneSaveCountUpAndSeedFromTheCount) {
    const engine::testing::TempDirectory directory;
    const std::filesystem::path saveFile = directory.path() / "save.db";
    {
        Launch first(saveFile, 0.02f);
        EXPECT_FALSE(first.store().Exists("_seed"));
        VelkMath::InitSeed();
        EXPECT_EQ(first.store().Load("_seed", -1), 1);
        ExpectSeededWith(first.random(), 0);  // the first launch after installing seeds 0
    }
    {
        Launch second(saveFile, 0.02f);
        VelkMath::InitSeed();
        EXPECT_EQ(second.store().Load("_seed", -1), 2);
        ExpectSeededWith(second.random(), 20);  // 0.02 s * 1000 * 1
    }
}

struct SeedCase {
    const char* name;
    float frameSeconds;
    int stored;
    std::int32_t expectedSeed;
};

void PrintTo(const SeedCase& c, std::ostream* out) {
    *out << c.name;
}

class VelkMathSeedTableTest : public ::testing::TestWithParam<SeedCase> {
protected:
    engine::testing::TempDirectory directory_;
};

TEST_P(VelkMathSeedTableTest, SeedsWithTheTruncatedProduct) {
    const SeedCase& c = GetParam();
    Launch launch(directory_.path() / "save.db", c.frameSeconds);
    launch.store().Save("_seed", c.stored);
    VelkMath::InitSeed();
    ExpectSeededWith(launch.random(), c.expectedSeed);
}

INSTANTIATE_TEST_SUITE_P(
    Table, VelkMathSeedTableTest,
    ::testing::Values(
        SeedCase{"whole product", 0.02f, 7, 140},
        // 0.0166 s * 1000 is 16.6000004 in floats; times 3 it is 49.8, truncated to 49.
        SeedCase{"fraction truncated", 0.0166f, 3, 49},
        SeedCase{"negative count truncates toward zero", 0.0166f, -3, -49},
        SeedCase{"zero frame duration", 0.0f, 41, 0},
        SeedCase{"largest product that fits", 0.02f, 100000000, 2000000000},
        // 107374183 becomes 107374184 as a float; times 20 it rounds to exactly 2^31.
        SeedCase{"product of exactly 2^31", 0.02f, 107374183, kSmallestSeed},
        SeedCase{"product far above the int range", 0.02f, 200000000, kSmallestSeed},
        SeedCase{"product far below the int range", 0.02f, -200000000, kSmallestSeed}));

TEST(VelkMathSeedTest, CounterWrapsAroundAtTheIntMaximum) {
    const engine::testing::TempDirectory directory;
    Launch launch(directory.path() / "save.db", 0.02f);
    launch.store().Save("_seed", kLargestSeed);
    VelkMath::InitSeed();
    EXPECT_EQ(launch.store().Load("_seed", 0), std::numeric_limits<int>::min());
    ExpectSeededWith(launch.random(), kSmallestSeed);
}

}  // namespace
}  // namespace Velk::Testing
