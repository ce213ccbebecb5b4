// The content folder the tool runs the engine on: made afresh in the system's temporary folder
// for one command and removed with everything in it when the command ends. It holds the stage
// (one scene with a camera and a light over a neutral background), the rock library that the
// generator draws its pieces from, and the save database the engine opens on every start.
#pragma once

#include <filesystem>
#include <optional>

#include "engine/app/Application.h"

namespace rocktool {

struct WorkspaceDesc {
    // Copied in as the content's RockBinary resource; none for commands that need no library.
    std::optional<std::filesystem::path> library;
};

class Workspace {
public:
    static constexpr const char* kStageScene = "RockStage";

    // Throws std::runtime_error when the folder cannot be made or the library cannot be read.
    explicit Workspace(const WorkspaceDesc& desc);
    ~Workspace();
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;

    const std::filesystem::path& root() const { return root_; }
    // An application description that starts on the stage with this folder's content and save,
    // without the console's on-screen button.
    engine::ApplicationDesc ApplicationDescFor(engine::RunMode mode) const;

private:
    std::filesystem::path root_;
};

}  // namespace rocktool
