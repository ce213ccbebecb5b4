// The crowd's gates as a level wires them: a designer-wired callback calls the crowd generator's
// arithmetic with a number, the crowd changes by the right stickmen (new ones in the next
// formation slots, removed ones exploded from the end of the pool) and the count changes once,
// with one StickmanAnoundChanged. Also the formations the generator lays out.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "RunScene.h"

namespace Velk::Testing {
namespace {

using engine::Vector3;
using nlohmann::json;

// One gate call and what it must leave behind. The count, the stickmen switched on or exploded and
// the running total are listed apart because they need not move together.
struct GateCase {
    const char* name;
    const char* operation;
    int argument;
    int members;
    int pool;
    int count;                    // the count afterwards
    // Listed in slot order: the entry at index k has to stand in slot members + k.
    std::vector<int> switchedOn;  // pool entries switched on, each in its slot
    std::vector<int> exploded;    // pool entries exploded
    // In the cases below additions leave the total as it was, while calls that explode stickmen
    // lower it by the difference.
    int totalChange;              // change of the running total
};

// Lets GoogleTest print a failing parameter by its name instead of dumping its bytes. It has to
// stay in the namespace of GateCase to be found.
std::ostream& operator<<(std::ostream& out, const GateCase& gate) {
    return out << gate.name;
}

// A gate is any object whose designer-wired event calls the generator; here a tap raises it.
json Gate(const char* operation, int argument) {
    // The doubled braces matter: a list of key and value pairs becomes a JSON object, and one more
    // pair of braces around it makes an array with that object as its only element.
    return {{"name", "Gate"},
            {"components",
             {{{"type", "DoActionOnTap"},
               {"fields",
                {{"action",
                  {{{"target", kCrowdParentId},
                    {"component", "CrowdGenerator"},
                    {"operation", operation},
                    {"int", argument}}}}}}}}}};
}

class CrowdGateTest : public ::testing::TestWithParam<GateCase> {};

TEST_P(CrowdGateTest, ChangesTheCrowdByTheRightStickmenAndTellsOnce) {
    const GateCase& gate = GetParam();
    RunWorld world(RunSceneDesc::Crowd(gate.members, gate.pool, 0.0f)
                       .With(Gate(gate.operation, gate.argument)));
    // The first step starts the generator, so the subscription below hears only what the gate
    // causes.
    world.Step();
    CrowdGenerator& crowd = world.generator();
    int told = 0;
    int countWhenTold = 0;
    // The subscription is kept in a variable for the whole test. The callback reads the count at
    // the moment it is told, which shows whether the count was already new when the event was
    // raised.
    const engine::Subscription listening = crowd.StickmanAnoundChanged.Subscribe([&] {
        ++told;
        countWhenTold = crowd.GetStickmanAmount();
    });
    // The tap is scheduled for frame 3, still ahead after the single step above, and the four
    // steps carry the scene past it.
    world.Script(engine::InputScript().TouchTap(3, 0, {270.0f, 480.0f}));
    world.Step(4);

    // One event is expected for each case, also where the count stays the same (4 times 1) and
    // where many stickmen change at once.
    EXPECT_EQ(told, 1);
    EXPECT_EQ(countWhenTold, gate.count) << "the event came before the count changed";
    EXPECT_EQ(crowd.GetStickmanAmount(), gate.count);
    EXPECT_EQ(crowd.totalStickmenAdded(), gate.members + gate.totalChange);
    // Sets make the lookup for each pool entry short; the order of switchedOn is still taken from
    // the vector further down.
    const std::set<int> switchedOn(gate.switchedOn.begin(), gate.switchedOn.end());
    const std::set<int> exploded(gate.exploded.begin(), gate.exploded.end());
    int activeInCrowd = 0;
    for (int i = 0; i < gate.pool; ++i) {
        const Stickman& member = world.Member(i);
        const bool active = member.gameObject().activeSelf();
        const bool wasActive = i < gate.members;
        // Exploded members were active before and must stay active, since they are still seen
        // falling. Only the entries of switchedOn may change from off to on.
        EXPECT_EQ(active, wasActive || switchedOn.contains(i)) << "pool entry " << i;
        EXPECT_EQ(member.isRagdolling(), exploded.contains(i)) << "pool entry " << i;
        if (exploded.contains(i)) {
            // An exploded stickman has no parent any more, so the moving crowd cannot drag it
            // along.
            EXPECT_EQ(member.transform().parent(), nullptr) << "pool entry " << i;
        }
        // Counts those who still belong to the crowd. After ten divided by three all ten objects
        // are active, but seven are ragdolls, so three remain.
        if (active && !member.isRagdolling()) {
            ++activeInCrowd;
        }
    }
    // New members take the slots after the old count, in pool order.
    for (std::size_t k = 0; k < gate.switchedOn.size(); ++k) {
        // With 20 members before the gate, pool entry 20 has to be in slot 20 and entry 29 in slot
        // 29. Slots are local to the crowd's parent, hence the local position below.
        const int slot = gate.members + static_cast<int>(k);
        EXPECT_LT(glm::distance(world.Member(gate.switchedOn[k]).transform().localPosition(),
                                crowd.stickmanPositionList()[static_cast<std::size_t>(slot)]),
                  1e-4f)
            << "pool entry " << gate.switchedOn[k] << " should stand in slot " << slot;
    }
    // Compared with the stickmen really standing, not with the count, because the two may differ:
    // after multiplying by zero the count is 0 and four still stand.
    EXPECT_EQ(static_cast<int>(crowd.activeStickmen.size()), activeInCrowd);
}

// Worked cases: 3 + 5 gives a count of 8 although the pool of 5 can switch on only entries 3 and
// 4. 10 / 3 is cut to 3, so entries 3 to 9 explode and the total falls by 7. 3 - 5 gives -2 with
// all three exploded and the total down by the full 5. SubtractStickmanAmount changes the count
// and touches no stickman.
INSTANTIATE_TEST_SUITE_P(
    Gates, CrowdGateTest,
    ::testing::Values(
        GateCase{"AddTenToTwenty",
                 "AddStickmen",
                 10,
                 20,
                 35,
                 30,
                 {20, 21, 22, 23, 24, 25, 26, 27, 28, 29},
                 {},
                 0},
        GateCase{"AddMoreThanThePoolHolds", "AddStickmen", 5, 3, 5, 8, {3, 4}, {}, 0},
        GateCase{"MultiplySevenByTwo",
                 "MultiplyStickmen",
                 2,
                 7,
                 16,
                 14,
                 {7, 8, 9, 10, 11, 12, 13},
                 {},
                 0},
        GateCase{"MultiplyByOne", "MultiplyStickmen", 1, 4, 8, 4, {}, {}, 0},
        GateCase{"MultiplyByZeroRemovesNoOne", "MultiplyStickmen", 0, 4, 8, 0, {}, {}, 0},
        GateCase{"DivideTenByThree", "DivideStickmen", 3, 10, 10, 3, {}, {3, 4, 5, 6, 7, 8, 9}, -7},
        GateCase{"SubtractTwo", "SubtractStickmen", 2, 6, 8, 4, {}, {4, 5}, -2},
        GateCase{"SubtractFiveFromThree", "SubtractStickmen", 5, 3, 4, -2, {}, {0, 1, 2}, -5},
        GateCase{"SubtractTheCountOnly", "SubtractStickmanAmount", 2, 5, 5, 3, {}, {}, 0}),
    [](const ::testing::TestParamInfo<GateCase>& info) { return std::string(info.param.name); });

// Calls the generator directly, without a gate, and checks each thing a division would otherwise
// change: the count, the event and the members.
TEST(CrowdGateRefusalTest, ADivisorBelowOneIsAnErrorAndChangesNothing) {
    RunWorld world(RunSceneDesc::Crowd(4, 4, 0.0f));
    world.Step();
    CrowdGenerator& crowd = world.generator();
    int told = 0;
    const engine::Subscription listening = crowd.StickmanAnoundChanged.Subscribe([&] { ++told; });
    // Captures from here on, so the error found below comes from the call and not from loading the
    // scene.
    engine::LogCapture log;
    crowd.DivideStickmen(0);
    EXPECT_TRUE(log.ContainsError("cannot divide the crowd by 0"));
    EXPECT_EQ(crowd.GetStickmanAmount(), 4);
    EXPECT_EQ(told, 0);
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(world.Member(i).isRagdolling());
    }
}

TEST(CrowdGateRefusalTest, SlotsBeyondTheFormationAreReportedAndLeftEmpty) {
    RunWorld world(RunSceneDesc::Crowd(1, 3, 0.0f));
    CrowdGenerator& crowd = world.generator();
    // Must be set before the first step, because the generator lays out its slots when it starts.
    // One row of five columns gives slots 0 to 4.
    crowd.rowCount = 1;  // five slots once the generator starts
    world.Step();
    ASSERT_EQ(crowd.stickmanPositionList().size(), 5u);
    engine::LogCapture log;
    // The one member holds slot 0, so six more ask for slots 1 to 6, of which 5 and 6 do not
    // exist. The pool of three has just two stickmen left to switch on, yet the count still rises
    // to 1 + 6 = 7.
    crowd.AddStickmen(6);
    EXPECT_TRUE(log.ContainsError("the crowd has 5 formation slots; slots 5 to 6 stay empty"));
    EXPECT_EQ(crowd.GetStickmanAmount(), 7);
    EXPECT_TRUE(world.Member(1).gameObject().activeSelf());
    EXPECT_TRUE(world.Member(2).gameObject().activeSelf());
}

class CrowdFormationTest : public ::testing::Test {
protected:
    // Members are initialised before the constructor's body runs, so the world exists here. The
    // step starts the generator before a test changes its fields or asks it for positions.
    CrowdFormationTest() { world_.Step(); }
    CrowdGenerator& crowd() { return world_.generator(); }

    // An empty crowd is enough: these tests look at the returned positions and never at stickmen.
    RunWorld world_{RunSceneDesc::Crowd(0, 0)};
};

TEST_F(CrowdFormationTest, TheBlockHasFiveColumnsPerRowWhateverTheirSpacing) {
    for (const float spacing : {2.0f, 0.3f, 0.1f, 0.0f}) {
        // Without noise the positions are exact, which is what allows the comparison for equality
        // below.
        crowd()._crowdNoise = 0.0f;
        // The first argument is 7, yet the block keeps five columns: 100 rows give 500 slots.
        const std::vector<Vector3> slots = crowd().GetPositionListChess(7, spacing, 100, 3.0f);
        ASSERT_EQ(slots.size(), 500u) << spacing;
        for (std::size_t k = 0; k < slots.size(); ++k) {
            // Slots run row by row. Slot 8 is row 1, column 3 - 2 = 1, so it stands at (3, 0,
            // spacing).
            const float row = static_cast<float>(k / 5);
            // The cast to int comes before the subtraction because k is unsigned: for column 0 the
            // result would wrap to a huge number instead of -2.
            const float column = static_cast<float>(static_cast<int>(k % 5) - 2);
            EXPECT_EQ(slots[k], Vector3(row * 3.0f, 0.0f, column * spacing)) << k;
        }
    }
}

TEST_F(CrowdFormationTest, TheJitterStaysWithinTheNoise) {
    crowd()._crowdNoise = 0.5f;
    const std::vector<Vector3> slots = crowd().GetPositionListChess(5, 2.0f, 20, 3.0f);
    // Records that at least one slot moved. The bounds alone would also hold if the noise were
    // ignored.
    bool jittered = false;
    for (std::size_t k = 0; k < slots.size(); ++k) {
        const Vector3 exact(static_cast<float>(k / 5) * 3.0f, 0.0f,
                            static_cast<float>(static_cast<int>(k % 5) - 2) * 2.0f);
        // The noise is a limit to either side on x and z. Slot 12 has its exact place at (6, 0,
        // 0), so its x may lie from 5.5 to 6.5, while y is never moved.
        EXPECT_LE(std::abs(slots[k].x - exact.x), 0.5f);
        EXPECT_LE(std::abs(slots[k].z - exact.z), 0.5f);
        EXPECT_EQ(slots[k].y, 0.0f);
        jittered = jittered || slots[k] != exact;
    }
    EXPECT_TRUE(jittered);
}

TEST_F(CrowdFormationTest, TheRingsHoldTheStartAndEveryRingFlattenedByItsNarrowness) {
    crowd()._crowdNoise = 0.0f;
    const Vector3 start(1.0f, 2.0f, 3.0f);
    const std::vector<Vector3> slots =
        crowd().GetPositionListAround(start, crowd()._ringDistanceArray,
                                      crowd()._ringPositionsCountArray, crowd()._narrownessArray);
    // One slot for the start itself and 320 on the rings.
    ASSERT_EQ(slots.size(), 321u);
    EXPECT_EQ(slots[0], start);
    // Ring 3 (radius 4, 35 slots, narrowness 3) starts after 1 + 5 + 15 + 25 slots at angle 0.
    EXPECT_NEAR(glm::distance(slots[46], start + Vector3(4.0f, 0.0f, 0.0f)), 0.0f, 1e-5f);
    for (std::size_t k = 46; k < 46 + 35; ++k) {
        const Vector3 offset = slots[k] - start;
        // Narrowness divides the depth of the ring: x reaches 4, z only 4 / 3. Scaling z back by 3
        // / 4 and x by 1 / 4 puts each slot on the unit circle.
        EXPECT_NEAR(std::hypot(offset.x / 4.0f, offset.z * 3.0f / 4.0f), 1.0f, 1e-4f) << k;
    }
    crowd().SetMaxStickmanAmount();
    // The maximum counts ring slots only, so it is one less than the list, which also holds the
    // start.
    EXPECT_EQ(crowd().maxPossibleStickmanAmount, 320);
}

TEST_F(CrowdFormationTest, RingArraysOfUnequalLengthsCountTheRingsTheyShare) {
    // Only this array is shortened, while the distances and narrownesses keep their length. The
    // three rings all arrays have give 5 + 15 + 25 = 45, and the start makes 46 in the list.
    crowd()._ringPositionsCountArray = {5, 15, 25};
    crowd().SetMaxStickmanAmount();
    EXPECT_EQ(crowd().maxPossibleStickmanAmount, 45);
    const std::vector<Vector3> slots =
        crowd().GetPositionListAround(Vector3(0.0f), crowd()._ringDistanceArray,
                                      crowd()._ringPositionsCountArray, crowd()._narrownessArray);
    EXPECT_EQ(slots.size(), 46u);
}

TEST_F(CrowdFormationTest, RotatingAVectorTurnsItAboutTheUpAxis) {
    const Vector3 turned = CrowdGenerator::ApplyRotationToVector(Vector3(1.0f, 0.0f, 0.0f), 90.0f);
    // A quarter turn about y takes +x to -z. The tolerance is needed because the cosine of 90
    // degrees is not exactly zero in floating point.
    EXPECT_NEAR(turned.x, 0.0f, 1e-6f);
    EXPECT_NEAR(turned.z, -1.0f, 1e-6f);
}

}  // namespace
}  // namespace Velk::Testing
