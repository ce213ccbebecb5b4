// Where the autoplay steers the crowd, on a small straight track read from a scene as the autoplay
// reads a level: a pair of gates wired to the crowd, and a trap after them.
#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>

#include "AutoplayCourse.h"
#include "AutoplaySteering.h"
#include "engine/splines/Spline.h"
#include "game/GameWorld.h"

namespace {

// The track runs along +z from z = 0; gates at z = 30 (left -3.3, right 3.3), spikes at z = 45
// covering the right half of the road.
std::string Track(const std::string& left, const std::string& right) {
    const auto gate = [](const std::string& name, float x, const std::string& operation, int n) {
        return R"({"name": ")" + name + R"(", "position": [)" + std::to_string(x) +
               R"(, 0, 30], "components": [
                   {"type": "BoxCollider", "fields": {"isTrigger": true, "center": [0, 1.5, 0], "size": [5.4, 3, 1]}},
                   {"type": "CrowdGate", "fields": {"onCrowdEnter": [
                       {"target": 2, "component": "CrowdGenerator", "operation": ")" +
               operation + R"(", "int": )" + std::to_string(n) + "}]}}]}";
    };
    // "+10", "-5", "x2", "÷2": the gate's arithmetic by its label.
    const auto parse = [&](const std::string& label, const char* name, float x) {
        static const std::pair<const char*, const char*> kOperations[] = {
            {"+", "AddStickmen"},
            {"-", "SubtractStickmen"},
            {"x", "MultiplyStickmen"},
            {"\u00f7", "DivideStickmen"}};
        for (const auto& [sign, operation] : kOperations) {
            if (label.starts_with(sign)) {
                return gate(name, x, operation, std::stoi(label.substr(std::string(sign).size())));
            }
        }
        throw std::invalid_argument("no gate is labelled " + label);
    };
    return R"({"objects": [{"name": "Level", "children": [
        {"name": "Track", "components": [{"type": "Spline", "fields": {"points": [[0, 0, 0], [0, 0, 100]]}}]},
        {"name": "Crowd", "components": [{"type": "CrowdGenerator", "id": 2}]},
        )" +
           parse(left, "Left Gate", -3.3f) + ",\n" + parse(right, "Right Gate", 3.3f) + R"(,
        {"name": "Spikes", "layer": "Trap", "position": [3.2, 0, 45],
         "components": [{"type": "BoxCollider", "fields": {"center": [0, 0.5, 0], "size": [5.2, 1, 1.6]}}]}
    ]}]})";
}

struct SteeringCase {
    const char* name;
    const char* left;
    const char* right;
    int count;
    float front;  // of the crowd, along the track
    float minAcross;
    float maxAcross;
};

void PrintTo(const SteeringCase& c, std::ostream* out) {
    *out << c.name;
}

class AutoplaySteeringTest : public ::testing::TestWithParam<SteeringCase> {};

TEST_P(AutoplaySteeringTest, SteersWhereTheMostStickmenAreLeft) {
    const SteeringCase& c = GetParam();
    Velk::Testing::GameWorld world;
    world.LoadText(Track(c.left, c.right));
    engine::GameObject& level = world.Object("Level");
    const AutoplayCourse course(level, *world.Object("Track").GetComponent<engine::Spline>());
    ASSERT_EQ(course.gateCount(), 2u);
    ASSERT_EQ(course.hazardCount(), 1u);

    CrowdOnTrack crowd;
    crowd.front = c.front;
    crowd.back = c.front - 6.0f;
    crowd.widthMin = -2.0f;
    crowd.widthMax = 2.0f;
    crowd.reachMin = -3.7f;
    crowd.reachMax = 3.7f;
    crowd.count = c.count;
    const float across = AutoplaySteering::ChooseAcross(course, crowd);
    EXPECT_GE(across, c.minAcross);
    EXPECT_LE(across, c.maxAcross);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AutoplaySteeringTest,
    ::testing::Values(
        // Before the gates: the side that leaves more, fully clear of the other gate.
        SteeringCase{"AddBeatsSubtract", "-5", "+10", 20, 10.0f, 2.2f, 3.7f},
        SteeringCase{"MultiplyBeatsDivide", "x2", "÷2", 20, 10.0f, -3.7f, -2.2f},
        // What is better depends on the crowd: x2 of 20 is 40, +10 is 30; x2 of 5 is 10, +10 15.
        SteeringCase{"MultiplyALargeCrowd", "x2", "+10", 20, 10.0f, -3.7f, -2.2f},
        SteeringCase{"AddToASmallCrowd", "x2", "+10", 5, 10.0f, 2.2f, 3.7f},
        // The front is through the gates but the last rows are not: the crowd stays clear of the
        // other gate, although the trap ahead is on its side.
        SteeringCase{"StaysClearWhileTheRearPasses", "-5", "+10", 20, 33.0f, 2.2f, 3.7f},
        // Past the gates: away from the trap on the right.
        SteeringCase{"AvoidsTheTrap", "-5", "+10", 20, 38.0f, -3.7f, -1.0f}),
    [](const ::testing::TestParamInfo<SteeringCase>& info) { return info.param.name; });

}  // namespace
