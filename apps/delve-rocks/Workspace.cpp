/*
 * Builds a throwaway content folder and describes an engine application that runs from it. The
 * constructor writes the scene list, the stage, the render settings and, if one is given, the
 * library; the destructor deletes them all. The description points its content, save file and
 * first scene at this folder, so the Workspace must outlive the application that uses it.
 */
#include "Workspace.h"

#include <fmt/format.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

#include "FileIo.h"

namespace rocktool {
namespace {

// Seen from above and a little to the side; the camera is placed by the command.
constexpr std::string_view kStageText = R"({
  "objects": [
    {
      "name": "Main Camera",
      "position": [0, 6, -12],
      "rotation": [25, 0, 0],
      "components": [
        { "type": "Camera",
          "fields": { "isMainCamera": true, "fieldOfView": 40, "nearClipPlane": 0.05,
                      "farClipPlane": 500, "clearFlags": "SolidColor",
                      "backgroundColor": [0.55, 0.56, 0.58] } }
      ]
    },
    {
      "name": "Sun",
      "rotation": [45, -35, 0],
      "components": [
        { "type": "Light",
          "fields": { "color": [1, 0.97, 0.92], "intensity": 0.9, "shadows": "Soft",
                      "shadowStrength": 0.5 } }
      ]
    }
  ]
})";

constexpr std::string_view kRenderSettingsText = R"({ "type": "RenderSettings",
  "fields": { "ambient": [0.42, 0.43, 0.46], "fog": false, "shadowDistance": 120 } })";

// mkdtemp creates the folder and replaces the X's in place with a unique suffix, so it needs a
// writable string, which afterwards holds the real path.
std::filesystem::path MakeTemporaryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "delve-rocks-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error(
            fmt::format("cannot make a working folder {}: {}", pattern, std::strerror(errno)));
    }
    return pattern;
}

}  // namespace

Workspace::Workspace(const WorkspaceDesc& desc) : root_(MakeTemporaryFolder()) {
    try {
        std::filesystem::create_directories(root_ / "scenes");
        std::filesystem::create_directories(root_ / "settings");
        std::filesystem::create_directories(root_ / "Resources");
        // Doubled braces are fmt's escape for literal ones; the file reads { "scenes":
        // ["RockStage"] }.
        WriteFileAtomically(root_ / "build.json",
                            fmt::format(R"({{ "scenes": ["{}"] }})", kStageScene));
        // The file name, the entry in build.json and firstScene all come from kStageScene and have
        // to agree.
        WriteFileAtomically(root_ / "scenes" / fmt::format("{}.json", kStageScene), kStageText);
        WriteFileAtomically(root_ / "settings" / "RenderSettings.json", kRenderSettingsText);
        if (desc.library) {
            WriteFileAtomically(root_ / "Resources" / "RockBinary.bytes",
                                ReadFileBytes(*desc.library));
        }
    } catch (...) {
        // The destructor does not run when a constructor throws, so the half-filled folder is
        // removed here before the exception goes on.
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
        throw;
    }
}

Workspace::~Workspace() {
    // The error_code overload reports a failed removal here instead of throwing a filesystem error
    // out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
}

engine::ApplicationDesc Workspace::ApplicationDescFor(engine::RunMode mode) const {
    engine::ApplicationDesc desc;
    desc.mode = mode;
    desc.contentRoot = root_;
    desc.savePath = root_ / "save.db";
    desc.firstScene = kStageScene;
    desc.consoleButton = false;
    return desc;
}

}  // namespace rocktool
