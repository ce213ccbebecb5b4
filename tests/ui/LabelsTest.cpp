/*
 * Tests labels and fill bars by loading small JSON scenes, changing stored or live values and
 * reading the text, scale or fill amount that results. LabelTest supplies the common path: Start
 * stores the money, loads a scene with a hidden label, runs a frame and activates the label.
 * Frames last 0.02 seconds unless a test says otherwise, so frame counts stand for times around
 * the labels' delays and animations.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/CommonGameplayFacade.h"
#include "core/GameProgressionDatabase.h"
#include "engine/base/Log.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/FillBarBase.h"
#include "ui/LevelRewardLabel.h"
#include "ui/MoneyLabel.h"
#include "ui/VelkUiWorld.h"

namespace Velk::UI {
namespace {

using Testing::VelkUiWorld;

// The progress (money, levels) and, on the canvas, a label with an icon; `label` is the label's
// component with its fields, wired to the text and the icon.
std::string SceneWithLabel(const std::string& label) {
    // The ids 2 and 3 are the targets of the references that LabelComponent writes. The label
    // starts inactive so that Start decides when it first shows.
    return R"({"objects": [
        { "name": "Progress", "components": [ { "type": "GameProgressionDatabase" } ] },
        { "name": "Canvas", "components": [ { "type": "RectTransform" }, { "type": "Canvas" } ],
          "children": [
            { "name": "Icon", "id": 2, "components": [ { "type": "RectTransform" },
                                                       { "type": "Image" } ] },
            { "name": "Text", "id": 3, "components": [ { "type": "RectTransform" },
                                                       { "type": "Text" } ] },
            { "name": "Label", "active": false, "components": [ )" +
           label + R"( ] } ] } ]})";
}

// The comma is added only when there are extra fields, which keeps the JSON valid in both cases.
std::string LabelComponent(const std::string& type, const std::string& fields = "") {
    return R"({ "type": ")" + type + R"(", "fields": { "_label": { "ref": 3 },
        "_icon": { "ref": 2 } )" +
           (fields.empty() ? "" : ", " + fields) + " } }";
}

class LabelTest : public ::testing::Test {
protected:
    // The money is stored before the scene loads, so that the progress object can find it, and its
    // fraction is dropped by the cast to int. Fractional amounts are therefore set through Money()
    // afterwards.
    void Start(const std::string& label, float money = 0.0f) {
        world_.stores().preferences().SetInt("Money", static_cast<int>(money));
        world_.LoadText(SceneWithLabel(label));
        world_.Step();
        world_.Object("Label").SetActive(true);
    }
    std::string Text() { return world_.Object("Text").GetComponent<engine::Text>()->text; }
    // A punch shows as a scale other than exactly 1, so this is true only while it is under way.
    bool Punched(std::string_view name) {
        return world_.Object(name).transform().localScale() != engine::Vector3(1.0f);
    }
    // Steps `frames` frames and tells whether the object was punched in one of them.
    bool PunchedWithin(std::string_view name, int frames) {
        bool punched = false;
        for (int i = 0; i < frames; ++i) {
            world_.Step();
            punched = punched || Punched(name);
        }
        return punched;
    }
    // Reaches the live value of the loaded scene, so it can be used only after Start.
    Core::TrackableValue<float>& Money() { return Core::CommonGameplayFacade::_db()->Money; }

    VelkUiWorld world_;
};

struct MoneyCase {
    const char* name;
    float money;
    bool postfix;
    const char* text;
};

class MoneyTexts : public LabelTest, public ::testing::WithParamInterface<MoneyCase> {};

// The two halves go to their even neighbours, 12.5 to 12 and 13.5 to 14; rounding halves up would
// give 13 for the first. 7.4 without the postfix gives a bare "7".
TEST_P(MoneyTexts, RoundHalvesToEven) {
    const MoneyCase& c = GetParam();
    Start(LabelComponent("MoneyLabel", c.postfix ? "" : R"("_useDollarPostfix": false)"));
    Money().SetValue(c.money);
    EXPECT_EQ(Text(), c.text);
}

INSTANTIATE_TEST_SUITE_P(MoneyLabel, MoneyTexts,
                         ::testing::Values(MoneyCase{"HalfDown", 12.5f, true, "12$"},
                                           MoneyCase{"HalfUp", 13.5f, true, "14$"},
                                           MoneyCase{"Whole", 250.0f, true, "250$"},
                                           MoneyCase{"NoPostfix", 7.4f, false, "7"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The first change falls within 0.06 seconds of activation and must be quiet. Five more frames
// bring the total to 0.16 seconds, so the second change may punch.
TEST_F(LabelTest, TheMoneyLabelShowsTheStoredMoneyQuietlyAndPunchesItsIconLater) {
    Start(LabelComponent("MoneyLabel"), 40.0f);
    EXPECT_EQ(Text(), "40$");
    Money().SetValue(41.0f);
    EXPECT_FALSE(PunchedWithin("Icon", 3)) << "no punch in the first 0.1 seconds";
    world_.Step(5);
    Money().SetValue(60.0f);
    EXPECT_EQ(Text(), "60$");
    EXPECT_TRUE(PunchedWithin("Icon", 5));
    EXPECT_FALSE(Punched("Text"));
}

// Mode 1 moves the punch from the icon to the text; the ten frames first let the quiet time pass.
TEST_F(LabelTest, ALabelPunchModePunchesTheText) {
    Start(LabelComponent("MoneyLabel", R"("_punchMode": 1)"));
    world_.Step(10);
    Money().SetValue(5.0f);
    EXPECT_TRUE(PunchedWithin("Text", 5));
    EXPECT_FALSE(Punched("Icon"));
}

TEST_F(LabelTest, TheMoneyLabelCountsToANewValueAndPunchesAtTheEnd) {
    Start(LabelComponent("MoneyLabel", R"("_numericAnimationDuration": 1)"), 100.0f);
    // The count lasts 1 second, so 1.1 seconds completes the first one, and the further half
    // second lets its closing punch die away before the icon is checked.
    world_.StepSeconds(1.1f);
    EXPECT_EQ(Text(), "100$") << "the first count runs from 0";
    world_.StepSeconds(0.5f);

    Money().SetValue(200.0f);
    world_.StepSeconds(0.5f);
    // atoi stops at the dollar sign, so "150$" reads as 150. Any value strictly between the ends
    // will do, which leaves the easing free.
    const int halfWay = std::atoi(Text().c_str());
    EXPECT_GT(halfWay, 100);
    EXPECT_LT(halfWay, 200);
    EXPECT_EQ(Text().back(), '$');
    EXPECT_FALSE(Punched("Icon"));
    // Together with the first half this makes 1.02 seconds, just past the end of the count, so the
    // punch is still to be seen in the next frames.
    world_.StepSeconds(0.52f);
    EXPECT_EQ(Text(), "200$");
    EXPECT_TRUE(PunchedWithin("Icon", 3));
}

TEST_F(LabelTest, TheRewardLabelShowsTheRewardItHoldsWhenItBecomesActive) {
    Start(LabelComponent("LevelRewardLabel", R"("reward": 120, "_preText": "+")"));
    EXPECT_EQ(Text(), "+120");
    world_.Object("Label").SetActive(false);
    // Changed while the label is hidden, so the new text shows that activation reads the reward
    // again.
    world_.Object("Label").GetComponent<LevelRewardLabel>()->reward = 345;
    world_.Object("Label").SetActive(true);
    EXPECT_EQ(Text(), "+345");
}

// The level shown is one more than the levels passed: 3 gives "4" and 5 gives "6". Saving 8
// changes nothing in the next 2 seconds, so the label does not poll at the short interval.
TEST_F(LabelTest, TheLevelLabelShowsTheLevelBeingPlayedAndRedrawsRarely) {
    world_.stores().keyValues().Save("PassedLevels", 3);
    Start(R"({ "type": "LevelLabel", "fields": { "_label": { "ref": 3 } } })");
    world_.Step();
    EXPECT_EQ(Text(), "4");
    world_.stores().keyValues().Save("PassedLevels", 5);
    world_.StepSeconds(0.12f);
    EXPECT_EQ(Text(), "6") << "drawn again 0.1 seconds after the start";
    world_.stores().keyValues().Save("PassedLevels", 8);
    world_.StepSeconds(2.0f);
    EXPECT_EQ(Text(), "6");
}

// Frames of 0.02 seconds give 1 / 0.02 = 50 and frames of 0.04 give 25. Seven of the longer ones
// last 0.28 seconds, enough to cover one quarter-second update.
TEST_F(LabelTest, TheFrameRateLabelFollowsTheFrameRateFourTimesASecond) {
    Start(R"({ "type": "FPSLabel", "fields": { "_label": { "ref": 3 }, "_preText": "FPS " } })");
    world_.Step(3);
    EXPECT_EQ(Text(), "FPS 50");
    world_.engine().Step(7, 0.04f);
    EXPECT_EQ(Text(), "FPS 25");
}

TEST_F(LabelTest, ARandomPhraseIsOneOfThePhrases) {
    world_.LoadText(R"({"objects": [ { "name": "Cheer", "components": [
        { "type": "RectTransform" }, { "type": "Text" },
        { "type": "RandomPhraseLabel", "fields": { "_phrases": ["Nice!", "Great!"] } } ] } ]})");
    world_.Step();
    const std::string shown = world_.Object("Cheer").GetComponent<engine::Text>()->text;
    // The choice is random, so either phrase passes.
    EXPECT_TRUE(shown == "Nice!" || shown == "Great!") << shown;
}

TEST_F(LabelTest, ARandomPhraseWithoutATextFails) {
    // The capture must exist before the scene loads, or an error logged during loading would be
    // missed.
    engine::LogCapture log;
    world_.LoadText(R"({"objects": [ { "name": "Cheer", "components": [
        { "type": "RandomPhraseLabel", "fields": { "_phrases": ["Nice!"] } } ] } ]})");
    world_.Step();
    EXPECT_TRUE(log.ContainsError("text wanted to have default font")) << log.Joined();
}

// A bar whose fraction is always full.
class FullBar : public FillBarBase {
    DELVE_TYPE(FullBar)
public:
    float Calculate() override { return 1.0f; }
};

// The share of the gap closed per frame and the fill expected after one and two frames, starting
// from 0.
struct FillCase {
    float lerp;
    float afterOne;
    float afterTwo;
};

class FillBars : public ::testing::TestWithParam<FillCase> {};

TEST_P(FillBars, CloseTheirPartOfTheGapEachFrame) {
    VelkUiWorld world{[](engine::TypeRegistry& types) { types.Register<FullBar>(); }};
    world.LoadText(R"({"objects": [ { "name": "Bar", "components": [
        { "type": "RectTransform" }, { "type": "Image", "fields": { "fillAmount": 0 } } ] } ]})");
    engine::Image& image = *world.Object("Bar").GetComponent<engine::Image>();
    FullBar& bar = world.Object("Bar").AddComponent<FullBar>();
    bar._image = &image;
    bar._lerp = GetParam().lerp;
    // With a share of 0.1 the first frame gives 0.1 and the second adds a tenth of the remaining
    // 0.9, making 0.19. Shares of -1 and 3 both fill the bar at once and do not overshoot.
    world.Step();
    EXPECT_NEAR(image.fillAmount, GetParam().afterOne, 1e-5f);
    world.Step();
    EXPECT_NEAR(image.fillAmount, GetParam().afterTwo, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(FillBarBase, FillBars,
                         ::testing::Values(FillCase{-1.0f, 1.0f, 1.0f}, FillCase{0.1f, 0.1f, 0.19f},
                                           FillCase{3.0f, 1.0f, 1.0f}));

}  // namespace
}  // namespace Velk::UI
