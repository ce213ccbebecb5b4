// The rock generator's slider settings as a JSON file, {"density": 100, "radius": 4.5, ...}:
// read by `generate` and `edit`, written by the editor's Save button. Any subset of the sliders
// may be given; the others keep a new generator's values. Every problem names the file and the
// field: an unknown name, a value that is not a number, a fraction for the whole-number density,
// a value outside the slider's range.
#pragma once

#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "rocks/RockGenerator.h"

namespace rocktool {

struct SettingValue {
    const RockTools::RockGeneratorSetting* setting = nullptr;
    float value = 0.0f;
    bool operator==(const SettingValue&) const = default;
};

class SettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The values in the text's order; SettingsError "<source>: ..." on any problem.
std::vector<SettingValue> ParseGeneratorSettings(std::string_view json, const std::string& source);
std::vector<SettingValue> ReadGeneratorSettingsFile(const std::filesystem::path& file);

// Every slider of `generator`, in panel order, as the JSON text ParseGeneratorSettings reads.
std::vector<SettingValue> CurrentSettings(const RockTools::RockGenerator& generator);
std::string FormatGeneratorSettings(std::span<const SettingValue> values);

// Stores the values (no layout pass runs; see SettleLayout).
void ApplySettings(RockTools::RockGenerator& generator, std::span<const SettingValue> values);

// Runs the layout passes so that the cluster depends only on its random numbers and the current
// settings, whatever passes ran before: the scale pass judges visibility by the largest scale of
// the pass before it, so it runs twice. `generate` and the editor's bake both start from here,
// which is why the same seed and settings give the same rock in both.
void SettleLayout(RockTools::RockGenerator& generator);

}  // namespace rocktool
