// Particle systems as content writes them: every module read from scene JSON, and the errors a
// designer gets for values that do not fit.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ParticleTestScene.h"
#include "engine/content/ContentError.h"
#include "engine/render/particles/ParticleSystem.h"

namespace engine::testing {
namespace {

using ::testing::HasSubstr;

class ParticleContentTest : public ParticleSceneTest {};

// Neighbouring fields get different numbers, so a value read into the wrong member fails its own
// check.
TEST_F(ParticleContentTest, ReadsEveryModuleFromSceneJson) {
    ParticleSystem& system = LoadEffect(R"(
        "main": {"duration": 2, "looping": false, "prewarm": true, "startDelay": [0.1, 0.2],
                 "startLifetime": [1, 3], "startSpeed": 4, "startSize": [0.5, 0.75],
                 "startRotation": [0, 180], "startColor": ["#FF0000", [0, 0, 1, 0.5]],
                 "gravityModifier": 0.5, "simulationSpace": "World", "maxParticles": 64,
                 "playOnAwake": false, "stopAction": "Destroy"},
        "emission": {"rateOverTime": 12.5,
                     "bursts": [{"time": 0.25, "count": [3, 6], "cycles": 2, "interval": 0.1}]},
        "shape": {"shapeType": "Box", "radius": 0.3, "angle": 40, "boxSize": [1, 2, 3]},
        "sizeOverLifetime": {"keys": [[0, 1, 0, 0], [1, 0, 0, 0]]},
        "colorOverLifetime": {"colorKeys": [[0, "#FFFFFF"], [1, [1, 0, 0]]],
                              "alphaKeys": [[0, 1], [1, 0]]},
        "drag": 1.5, "rotationSpeed": [-90, 90], "additive": true)");

    const ParticleMain& main = system.main;
    EXPECT_FLOAT_EQ(main.duration, 2.0f);
    EXPECT_FALSE(main.looping);
    EXPECT_TRUE(main.prewarm);
    EXPECT_EQ(main.startDelay, FloatRange(0.1f, 0.2f));
    EXPECT_EQ(main.startLifetime, FloatRange(1.0f, 3.0f));
    // A plain number in the JSON stands for a range without spread, the same as building the range
    // from one value.
    EXPECT_EQ(main.startSpeed, FloatRange(4.0f));
    EXPECT_EQ(main.startSize, FloatRange(0.5f, 0.75f));
    EXPECT_EQ(main.startRotation, FloatRange(0.0f, 180.0f));
    // The pair mixes the two ways of writing a colour: a hex string without alpha reads as opaque,
    // while the fourth number of an array is its alpha.
    EXPECT_EQ(main.startColor, ColorRange(Color{1, 0, 0, 1}, Color{0, 0, 1, 0.5f}));
    EXPECT_FLOAT_EQ(main.gravityModifier, 0.5f);
    EXPECT_EQ(main.simulationSpace, SimulationSpace::World);
    EXPECT_EQ(main.maxParticles, 64);
    EXPECT_FALSE(main.playOnAwake);
    EXPECT_EQ(main.stopAction, ParticleStopAction::Destroy);

    EXPECT_FLOAT_EQ(system.emission.rateOverTime, 12.5f);
    ASSERT_EQ(system.emission.bursts.size(), 1u);
    const ParticleBurst& burst = system.emission.bursts[0];
    EXPECT_FLOAT_EQ(burst.time, 0.25f);
    EXPECT_EQ(burst.count, CountRange(3, 6));
    EXPECT_EQ(burst.cycles, 2);
    EXPECT_FLOAT_EQ(burst.interval, 0.1f);

    EXPECT_EQ(system.shape.shapeType, EmitterShape::Box);
    EXPECT_FLOAT_EQ(system.shape.radius, 0.3f);
    EXPECT_FLOAT_EQ(system.shape.angle, 40.0f);
    EXPECT_EQ(system.shape.boxSize, Vector3(1.0f, 2.0f, 3.0f));

    // Checking the curve at its end shows that the keys were read: the last one puts the size at
    // 0.
    EXPECT_FLOAT_EQ(system.sizeOverLifetime.Evaluate(1.0f), 0.0f);
    // The red comes from the colour keys and the 0 from the alpha keys. The extra parentheses are
    // needed because the preprocessor would otherwise split the macro's arguments at the commas
    // inside the braces.
    EXPECT_EQ(system.colorOverLifetime.Evaluate(1.0f), (Color{1, 0, 0, 0}));
    EXPECT_FLOAT_EQ(system.drag, 1.5f);
    EXPECT_EQ(system.rotationSpeed, FloatRange(-90.0f, 90.0f));
    EXPECT_TRUE(system.additive());
    EXPECT_FALSE(system.isPlaying()) << "not playing on awake";
}

TEST_F(ParticleContentTest, FieldsLeftOutKeepTheirDefaults) {
    // Writing only one field of a module must leave the rest of that module alone, and an empty
    // list of bursts is valid content.
    ParticleSystem& system = LoadEffect(R"("main": {"duration": 3}, "emission": {"bursts": []})");
    // Comparing with freshly built settings, not with written-out numbers, keeps these checks
    // right when a default is changed.
    const ParticleMain defaults;
    EXPECT_FLOAT_EQ(system.main.duration, 3.0f);
    EXPECT_EQ(system.main.startLifetime, defaults.startLifetime);
    EXPECT_EQ(system.main.maxParticles, defaults.maxParticles);
    EXPECT_EQ(system.main.startColor, ColorRange(Color{1, 1, 1, 1}));
    EXPECT_FLOAT_EQ(system.emission.rateOverTime, ParticleEmission{}.rateOverTime);
    EXPECT_EQ(system.shape.shapeType, EmitterShape::Cone);
    EXPECT_FALSE(system.additive());
    EXPECT_TRUE(system.isPlaying()) << "plays on awake by default";
}

TEST_F(ParticleContentTest, EnumerationsAlsoReadByNumber) {
    // The number picks the enumerator by its value, so 1 means World, Disable and Hemisphere here.
    // Renumbering one of these enumerations would change the meaning of scenes that use numbers.
    ParticleSystem& system =
        LoadEffect(R"("main": {"simulationSpace": 1, "stopAction": 1}, "shape": {"shapeType": 1})");
    EXPECT_EQ(system.main.simulationSpace, SimulationSpace::World);
    EXPECT_EQ(system.main.stopAction, ParticleStopAction::Disable);
    EXPECT_EQ(system.shape.shapeType, EmitterShape::Hemisphere);
}

TEST_F(ParticleContentTest, TemplateCopiesKeepTheSettings) {
    ParticleSystem& original = LoadEffect(
        R"("main": {"startSpeed": [2, 3], "playOnAwake": false},
           "colorOverLifetime": {"alphaKeys": [[0, 1], [1, 0]]}, "additive": true)");
    // The copy is compared on a range, a gradient and a plain flag, so settings of different kinds
    // have to come across, not just the simple ones.
    ParticleSystem& copy = Instantiate(original);
    EXPECT_EQ(copy.main.startSpeed, FloatRange(2.0f, 3.0f));
    EXPECT_EQ(copy.colorOverLifetime, original.colorOverLifetime);
    EXPECT_TRUE(copy.additive());
}

// One faulty piece of content: `fields` goes into the component's JSON as written, `pointer` is
// the path of the fault below the component's fields, and `problem` is a part of the message, not
// its full text.
struct BadValueCase {
    const char* name;
    const char* fields;
    const char* pointer;
    const char* problem;
};

class ParticleBadValueTest : public ParticleSceneTest,
                             public ::testing::WithParamInterface<BadValueCase> {};

TEST_P(ParticleBadValueTest, NamesThePlaceAndWhatWasExpected) {
    const BadValueCase& c = GetParam();
    // In a fmt string a doubled brace prints one brace, so `{{{}}}` is a pair of JSON braces
    // around the inserted fields. Braces inside `c.fields` need no doubling, because inserted text
    // is not parsed again.
    const std::string scene = fmt::format(
        R"({{"objects": [{{"name": "Effect", "components": [
            {{"type": "ParticleSystem", "fields": {{{}}}}}]}}]}})",
        c.fields);
    try {
        engine_.content().BuildSceneFromText(scene, "effect scene", "inline", 0);
        // Reached only if the bad value was accepted; without this line a scene that loads would
        // let the test pass with nothing checked.
        FAIL() << "the scene loaded";
    } catch (const ContentError& error) {
        // The scene has one object with one component, which gives the fixed start of the path;
        // the case adds the rest, for example `/main/startSpeed`.
        EXPECT_EQ(error.jsonPath(), std::string("/objects/0/components/0/fields") + c.pointer);
        EXPECT_THAT(error.problem(), HasSubstr(c.problem));
    }
}

// The path goes as deep as the fault does. A bad element is named by its index, as in
// `/emission/bursts/0/count/1` for the -1 in [2, -1], while a list of the wrong length is reported
// as a whole, as in `/main/startSpeed` for [1]. For a colour key with alpha, `/colorKeys/0/1` is
// the colour inside the first key. Unknown members are named by the path they would have had.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParticleBadValueTest,
    ::testing::Values(
        BadValueCase{"RangeOfOne", R"("main": {"startSpeed": [1]})", "/main/startSpeed",
                     "a number or a [min, max] range"},
        BadValueCase{"RangeOfText", R"("main": {"startSize": "big"})", "/main/startSize",
                     "a number or a [min, max] range"},
        BadValueCase{"NegativeCount", R"("emission": {"bursts": [{"count": [2, -1]}]})",
                     "/emission/bursts/0/count/1", "a count of 0 or more"},
        BadValueCase{"FractionalCount", R"("emission": {"bursts": [{"count": 2.5}]})",
                     "/emission/bursts/0/count", "a whole number"},
        BadValueCase{"UnknownShape", R"("shape": {"shapeType": "Torus"})", "/shape/shapeType",
                     "a known name or a number"},
        BadValueCase{"UnknownStopAction", R"("main": {"stopAction": "Explode"})",
                     "/main/stopAction", "a known name or a number"},
        BadValueCase{"UnknownMainField", R"("main": {"lifetime": 2})", "/main/lifetime",
                     "has no field 'lifetime'"},
        BadValueCase{"BadColourPair", R"("main": {"startColor": ["#FF0000", "red"]})",
                     "/main/startColor/1", "a colour"},
        BadValueCase{"ColourKeyWithAlpha",
                     R"("colorOverLifetime": {"colorKeys": [[0, [1, 0, 0, 0.5]]]})",
                     "/colorOverLifetime/colorKeys/0/1", "give opacity in alphaKeys"},
        BadValueCase{"AlphaKeyOfThree", R"("colorOverLifetime": {"alphaKeys": [[0, 1, 2]]})",
                     "/colorOverLifetime/alphaKeys/0", "an alpha key: [time, alpha]"},
        BadValueCase{"UnknownGradientMember", R"("colorOverLifetime": {"keys": []})",
                     "/colorOverLifetime/keys", "only the members 'colorKeys' and 'alphaKeys'"},
        BadValueCase{"GradientNotAnObject", R"("colorOverLifetime": [1, 2])", "/colorOverLifetime",
                     "a gradient"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace engine::testing
