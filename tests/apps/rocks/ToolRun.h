// Runs the delve-rocks program as a level designer would, from a shell, and keeps what it
// printed (stdout and stderr together) and its exit code.
#pragma once

#include <string>
#include <vector>

namespace rocktool::testing {

struct ToolRun {
    int exitCode = -1;
    std::string output;
};

// Each argument is passed as one word, whatever it contains.
ToolRun RunTool(const std::vector<std::string>& arguments);

}  // namespace rocktool::testing
