/*
 * Writes the JSON texts below into a new directory and deletes it again in the destructor. The
 * directory has to exist before the first WriteFile call, because each file goes under path_. The
 * texts refer to one another by name: Crate uses the Trap layer and its Probe the Tuning asset,
 * while Tuning spawns Crate, so whoever follows the references meets a cycle.
 */
#include "FuzzContentRoot.h"

#include <stdlib.h>

#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine::fuzzing {
namespace {

// Objects and components share one set of ids: 1 is Crate, 2 its Probe, 3 the child Lid, 4 Lid's
// Emitter. Probe and Emitter refer to each other.
constexpr std::string_view kCrate = R"({
  "name": "Crate", "id": 1, "layer": "Trap",
  "components": [
    { "type": "Probe", "id": 2, "fields": {
        "whole": 3, "object": { "ref": 3 }, "anchor": { "ref": 3 }, "emitter": { "ref": 4 },
        "probes": [ { "ref": 2 } ], "tuning": { "asset": "Tuning" },
        "callbacks": [ { "target": 4, "component": "Emitter", "operation": "Count" } ] } }
  ],
  "children": [
    { "name": "Lid", "id": 3,
      "components": [ { "type": "Emitter", "id": 4, "fields": {
          "probe": { "ref": 2 },
          "onFire": [ { "target": 1, "component": "Probe", "operation": "SetObject",
                        "object": { "ref": 3 } } ] } } ] }
  ]
})";

constexpr std::string_view kLoop = R"({"name": "Loop", "children": [{"template": "Loop"}]})";

constexpr std::string_view kTuning = R"({
  "type": "Tuning",
  "fields": { "level": 4, "entries": [ { "label": "one", "values": [1, 2] } ],
              "next": { "asset": "Tuning" }, "spawn": { "template": "Crate" } }
})";

constexpr std::string_view kLayers = R"({"layers": {"Trap": 8, "Fire": 9}})";

void WriteFile(const std::filesystem::path& file, std::string_view text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream stream(file, std::ios::binary);
    stream.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!stream) {
        throw std::runtime_error("could not write " + file.string());
    }
}

}  // namespace

FuzzContentRoot::FuzzContentRoot() {
    // mkdtemp overwrites the X's in place, so the pattern must be a writable string and path_ can
    // be set only afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "delve-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("could not create a temporary directory");
    }
    path_ = pattern;
    WriteFile(path_ / "templates/Crate.json", kCrate);
    WriteFile(path_ / "templates/Loop.json", kLoop);
    WriteFile(path_ / "settings/Tuning.json", kTuning);
    WriteFile(path_ / "layers.json", kLayers);
}

FuzzContentRoot::~FuzzContentRoot() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace engine::fuzzing
