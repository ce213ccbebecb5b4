/*
 * Converts between JSON text, a list of setting and value pairs, and a live generator. The
 * generator's own table of settings drives both directions: it supplies the names, ranges and
 * whole-number flags for checking input, and the order and form for output. Parsing finishes
 * before anything is applied, so a faulty file changes no generator.
 */
#include "GeneratorSettings.h"

#include <fmt/format.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "FileIo.h"

namespace rocktool {
namespace {

using RockTools::RockGenerator;
using RockTools::RockGeneratorSetting;

// Lists the valid names for the unknown-setting error. It reads the generator's table, so a new
// setting appears without a change here.
std::string KnownNames() {
    std::string names;
    for (const RockGeneratorSetting& setting : RockGenerator::Settings()) {
        names += names.empty() ? "" : ", ";
        names += setting.name;
    }
    return names;
}

// The default format gives the shortest text that reads back as the same float, so 0.1f is written
// as 0.1 and not 0.10000000149.
std::string Number(float value) {
    return fmt::format("{}", value);
}

}  // namespace

// Stops at the first problem and returns nothing in that case. An empty object is valid and gives
// an empty list.
std::vector<SettingValue> ParseGeneratorSettings(std::string_view json, const std::string& source) {
    // Keep the file's order of keys, so that errors and saved files read as written.
    nlohmann::ordered_json document;
    try {
        document = nlohmann::ordered_json::parse(json);
    } catch (const nlohmann::json::parse_error& error) {
        throw SettingsError(fmt::format("{}: not valid JSON: {}", source, error.what()));
    }
    if (!document.is_object()) {
        throw SettingsError(fmt::format(
            "{}: expected an object of generator settings, like {{\"radius\": 4}}", source));
    }
    std::vector<SettingValue> values;
    for (const auto& [name, value] : document.items()) {
        const RockGeneratorSetting* setting = RockGenerator::FindSetting(name);
        if (setting == nullptr) {
            throw SettingsError(fmt::format("{}: unknown setting \"{}\" (the settings are {})",
                                            source, name, KnownNames()));
        }
        if (!value.is_number()) {
            throw SettingsError(fmt::format("{}: setting \"{}\" must be a number, not {}", source,
                                            name, value.dump()));
        }
        const double number = value.get<double>();
        // Judged by value and not by spelling: 90.0 passes for a whole-number setting, 90.5 does
        // not.
        if (setting->wholeNumber() && number != std::floor(number)) {
            throw SettingsError(fmt::format("{}: setting \"{}\" must be a whole number, not {}",
                                            source, name, value.dump()));
        }
        // Both limits are allowed values. The test is made on the double, before it is narrowed to
        // float.
        if (!(number >= setting->min && number <= setting->max)) {
            throw SettingsError(fmt::format("{}: setting \"{}\" is {}, outside its range {} to {}",
                                            source, name, value.dump(), Number(setting->min),
                                            Number(setting->max)));
        }
        values.push_back({setting, static_cast<float>(number)});
    }
    return values;
}

std::vector<SettingValue> ReadGeneratorSettingsFile(const std::filesystem::path& file) {
    const std::vector<std::uint8_t> bytes = ReadFileBytes(file);
    return ParseGeneratorSettings(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), file.string());
}

std::vector<SettingValue> CurrentSettings(const RockGenerator& generator) {
    std::vector<SettingValue> values;
    for (const RockGeneratorSetting& setting : RockGenerator::Settings()) {
        // Keeps the address of the table's entry, not a copy, so the table must outlive the
        // returned values.
        values.push_back({&setting, setting.Get(generator)});
    }
    return values;
}

// Each value must have a setting, as the pointer is followed unchecked. An empty list still gives
// a valid empty object.
std::string FormatGeneratorSettings(std::span<const SettingValue> values) {
    std::string text = "{\n";
    for (std::size_t i = 0; i < values.size(); ++i) {
        const SettingValue& value = values[i];
        // Rounds whole-number settings instead of truncating, so a stored 89.9999 is written as
        // 90. The comma is left off after the last entry because JSON forbids a trailing one.
        text += fmt::format("  \"{}\": {}{}\n", value.setting->name,
                            value.setting->wholeNumber()
                                ? std::to_string(static_cast<int>(std::lround(value.value)))
                                : Number(value.value),
                            i + 1 < values.size() ? "," : "");
    }
    return text + "}\n";
}

// Values are stored in list order without another range check, so if a setting appears twice the
// later one is set last.
void ApplySettings(RockGenerator& generator, std::span<const SettingValue> values) {
    for (const SettingValue& value : values) {
        value.setting->Set(generator, value.value);
    }
}

void SettleLayout(RockGenerator& generator) {
    generator.UpdatePositions();
    generator.UpdateScales();
    generator.UpdateRotations();
    generator.UpdateDensities();
}

}  // namespace rocktool
