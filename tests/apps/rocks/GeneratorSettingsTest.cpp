// The generator settings file of the rock tool: what it accepts, the field-naming errors for
// what it refuses, and that what the editor saves reads back as the same values.
#include <gtest/gtest.h>

#include <string>

#include "GeneratorSettings.h"

namespace rocktool {
namespace {

using RockTools::RockGenerator;

// The files gives its settings in an order of its own, so the indexed checks also prove that the
// parser neither sorts the values nor fills in settings that are absent. The numbers 0.25, 90 and
// -45 are exact in a float, which lets them be compared without a tolerance.
TEST(GeneratorSettingsTest, ReadsAnySubsetOfTheSlidersInTheFilesOrder) {
    const std::vector<SettingValue> values =
        ParseGeneratorSettings(R"({"tallness": 0.25, "density": 90, "rotation": -45})", "s.json");
    ASSERT_EQ(values.size(), 3u);
    EXPECT_EQ(values[0], (SettingValue{RockGenerator::FindSetting("tallness"), 0.25f}));
    EXPECT_EQ(values[1], (SettingValue{RockGenerator::FindSetting("density"), 90.0f}));
    EXPECT_EQ(values[2], (SettingValue{RockGenerator::FindSetting("rotation"), -45.0f}));
    EXPECT_TRUE(ParseGeneratorSettings("{}", "s.json").empty());
}

TEST(GeneratorSettingsTest, WhatIsSavedReadsBackAsTheSameValues) {
    std::vector<SettingValue> values;
    float value = 0.1f;
    // Walks the generator's own table, so a newly added setting is covered without editing this
    // test. A whole-number setting must have 77 in its range, because the parser refuses anything
    // outside it.
    for (const RockTools::RockGeneratorSetting& setting : RockGenerator::Settings()) {
        values.push_back({&setting, setting.wholeNumber()
                                        ? 77.0f
                                        : setting.min + (setting.max - setting.min) * value});
        // The step advances for whole-number settings too. The fraction runs 0.1, 0.17, 0.24 and
        // reaches 0.94 at the thirteenth setting; a fourteenth would get 1.01, past its maximum,
        // and be refused on reading if it is fractional.
        value += 0.07f;
    }
    const std::string text = FormatGeneratorSettings(values);
    // A whole number is written without a decimal point, and the comma shows that another setting
    // follows it.
    EXPECT_NE(text.find("\"density\": 77,"), std::string::npos) << text;
    EXPECT_EQ(ParseGeneratorSettings(text, "saved.json"), values) << text;
}

TEST(GeneratorSettingsTest, TheToolsExampleReads) {
    const std::vector<SettingValue> values =
        ReadGeneratorSettingsFile(DELVE_ROCKS_EXAMPLES "/mound.json");
    // The count is tied to mound.json: adding or removing a setting there means changing this
    // number.
    EXPECT_EQ(values.size(), 9u);
}

struct BadSettings {
    const char* name;
    const char* json;
    const char* message;
};

void PrintTo(const BadSettings& bad, std::ostream* out) {
    *out << bad.name;
}

class GeneratorSettingsErrorTest : public ::testing::TestWithParam<BadSettings> {};

// Only SettingsError is caught, so an exception of an unrelated type fails the test. Calling rfind
// with position 0 matches at the start only, which makes it a prefix check.
TEST_P(GeneratorSettingsErrorTest, NamesTheFileAndTheField) {
    try {
        ParseGeneratorSettings(GetParam().json, "rock.json");
        FAIL() << "accepted " << GetParam().json;
    } catch (const SettingsError& error) {
        const std::string message = error.what();
        EXPECT_EQ(message.rfind("rock.json: ", 0), 0u) << message;
        EXPECT_NE(message.find(GetParam().message), std::string::npos) << message;
    }
}

// The messages are fragments searched for in the full text, so the list of settings may grow after
// "radius" without breaking UnknownName. The names become part of the test names and must stay
// free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Files, GeneratorSettingsErrorTest,
    ::testing::Values(BadSettings{"NotJson", R"({"radius": 4,})", "not valid JSON"},
                      BadSettings{"NotAnObject", "[1, 2]",
                                  "expected an object of generator settings"},
                      BadSettings{"UnknownName", R"({"radius": 4, "size": 2})",
                                  "unknown setting \"size\" (the settings are density, radius,"},
                      BadSettings{"NotANumber", R"({"radius": "big"})",
                                  "setting \"radius\" must be a number, not \"big\""},
                      BadSettings{"Fraction", R"({"density": 10.5})",
                                  "setting \"density\" must be a whole number, not 10.5"},
                      BadSettings{"BelowRange", R"({"radius": 0.5})",
                                  "setting \"radius\" is 0.5, outside its range 1 to 5"},
                      BadSettings{"AboveRange", R"({"rotationLocal": 360})",
                                  "setting \"rotationLocal\" is 360, outside its range 0 to 359"}),
    [](const ::testing::TestParamInfo<BadSettings>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rocktool
