// A range curve as the level designer writes it in content: its three fields, the curve's keys
// in any order, defaults for what is left out, copies of objects, and the errors of bad curves.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/content/ContentError.h"
#include "engine/scene/Reflection.h"
#include "support/TestEngine.h"
#include "utilities/RangeCurve.h"

namespace Velk::Testing {
namespace {

using engine::AnimationCurve;
using engine::Keyframe;
using engine::testing::TestEngine;
using Utilities::RangeCurve;

// Loads range curves from inline scene text by way of a small component with one reflected field.
// HolderScene wraps the text of that field in a scene, LoadHolder builds the scene in the
// fixture's engine and hands back the component, and the tests then look at its fields or compute
// with it. The error table goes through the same wrapper with an engine per case and checks the
// path and the wording of the ContentError. Both kinds of engine are given RegisterHolder, so that
// the component type named in the text is known.
class CurveHolder : public engine::Component {
    DELVE_TYPE(CurveHolder)
public:
    RangeCurve speed;

    static void Reflect(engine::TypeBuilder<CurveHolder>& type) {
        // The name given here is the key that HolderScene writes and the last part of kSpeed, so
        // the three must change together.
        type.Field("speed", &CurveHolder::speed);
    }
};

void RegisterHolder(engine::TypeRegistry& types) {
    types.Register<CurveHolder>();
}

// The argument is pasted in as it is, so it must be a complete JSON value. The closing text ends,
// in turn, the fields, the component, the component list, the object, the object list and the
// scene.
std::string HolderScene(const std::string& speed) {
    return R"({"objects": [{"name": "Holder", "components": [)"
           R"({"type": "CurveHolder", "fields": {"speed": )" +
           speed + "}}]}]}";
}

class RangeCurveLoadTest : public ::testing::Test {
protected:
    // The result belongs to the loaded scene and must not be used after that scene is gone. Find
    // and GetComponent are dereferenced unchecked because HolderScene writes the object and its
    // component every time.
    CurveHolder& LoadHolder(const std::string& speed) {
        engine::Scene& scene = engine_.LoadText(HolderScene(speed));
        return *scene.Find("Holder")->GetComponent<CurveHolder>();
    }

    TestEngine engine_{TestEngine::DefaultContentRoot(), RegisterHolder};
};

TEST_F(RangeCurveLoadTest, ReadsFactorCurveAndRange) {
    const CurveHolder& holder = LoadHolder(R"({
        "factor": 2.5, "range": [10, 0],
        "curve": {"keys": [[1, 4, 0.5, 0.25], [0, 1, 0, 2]]}})");
    EXPECT_FLOAT_EQ(holder.speed.factor, 2.5f);
    // The ends stay as written, with the larger one first; loading does not sort them.
    EXPECT_EQ(holder.speed.range, engine::Vector2(10.0f, 0.0f));
    // The key at time 1 is written first but comes second here, so loading orders the keys by
    // time.
    EXPECT_EQ(holder.speed.curve.keys(),
              (std::vector<Keyframe>{{0, 1, 0, 2}, {1, 4, 0.5f, 0.25f}}));
}

TEST_F(RangeCurveLoadTest, LeftOutFieldsKeepTheirDefaults) {
    const CurveHolder& holder = LoadHolder(R"({"range": [0, 4]})");
    const RangeCurve defaults;
    EXPECT_EQ(holder.speed.factor, defaults.factor);
    EXPECT_EQ(holder.speed.curve, defaults.curve);
    // 2 lies halfway along the range 0 to 4. Getting 0.5 back also needs the default factor to
    // leave the input unscaled.
    EXPECT_FLOAT_EQ(holder.speed.Compute(2.0f), 0.5f);  // the default curve is the identity
}

TEST_F(RangeCurveLoadTest, CurveWithoutKeysIsEmpty) {
    const CurveHolder& holder = LoadHolder(R"({"curve": {}})");
    EXPECT_EQ(holder.speed.curve.length(), 0);
    // Evaluating a curve without keys gives 0 rather than an error.
    EXPECT_EQ(holder.speed.Compute(0.5f), 0.0f);
}

TEST_F(RangeCurveLoadTest, CopiesOfTheObjectCarryTheCurve) {
    CurveHolder& original = LoadHolder(R"({"curve": {"keys": [[0, 5, 0, 0], [1, 9, 0, 0]]}})");
    engine::GameObject& copy = engine_.scene().Instantiate(original.gameObject());
    const CurveHolder& copied = *copy.GetComponent<CurveHolder>();
    EXPECT_EQ(copied.speed.curve, original.speed.curve);
    // 9 is the value of the last key. A copy that had fallen back to the default identity curve
    // would give 1.
    EXPECT_FLOAT_EQ(copied.speed.Compute(1.0f), 9.0f);
}

struct BadCurveCase {
    const char* name;
    const char* speed;
    // Appended to kSpeed to form the full path, so it starts with a slash and is relative to the
    // field.
    const char* pointer;
    // Needs to be just a part of the message, so the text around it may change.
    const char* problem;
};

void PrintTo(const BadCurveCase& c, std::ostream* out) {
    *out << c.name;
}

class RangeCurveLoadErrorTest : public ::testing::TestWithParam<BadCurveCase> {};

// Both indices are 0 because HolderScene writes a single object with a single component.
constexpr const char* kSpeed = "/objects/0/components/0/fields/speed";

TEST_P(RangeCurveLoadErrorTest, NamesWhereAndWhat) {
    const BadCurveCase& c = GetParam();
    TestEngine engine(TestEngine::DefaultContentRoot(), RegisterHolder);
    try {
        engine.content().BuildSceneFromText(HolderScene(c.speed), "inline scene", "inline", 0);
        // Reached when loading throws nothing. An exception of another type passes the handler
        // below and fails the test as well.
        FAIL() << "the bad curve loaded";
    } catch (const engine::ContentError& error) {
        EXPECT_EQ(error.jsonPath(), std::string(kSpeed) + c.pointer);
        EXPECT_THAT(error.problem(), ::testing::HasSubstr(c.problem));
    }
}

// Each path goes down to the offending element: a short second key is reported at /curve/keys/1,
// and a string in the value place of the first key at /curve/keys/0/1.
INSTANTIATE_TEST_SUITE_P(
    Table, RangeCurveLoadErrorTest,
    ::testing::Values(
        BadCurveCase{"curve not an object", R"({"curve": [[0, 1, 0, 0]]})", "/curve",
                     "expected a curve"},
        BadCurveCase{"unknown curve member", R"({"curve": {"key": []}})", "/curve/key",
                     "only the member 'keys'"},
        BadCurveCase{"keys not an array", R"({"curve": {"keys": 3}})", "/curve/keys",
                     "expected an array of [time, value, inTangent, outTangent] keys"},
        BadCurveCase{"key of two numbers", R"({"curve": {"keys": [[0, 0, 0, 0], [1, 2]]}})",
                     "/curve/keys/1", "expected an array of 4 numbers"},
        BadCurveCase{"key with a string", R"({"curve": {"keys": [[0, "a", 0, 0]]}})",
                     "/curve/keys/0/1", "expected a number"},
        BadCurveCase{"unknown record field", R"({"curves": {}})", "/curves",
                     "RangeCurve has no field 'curves'"},
        BadCurveCase{"range of three numbers", R"({"range": [0, 1, 2]})", "/range",
                     "expected an array of 2 numbers"}));

}  // namespace
}  // namespace Velk::Testing
