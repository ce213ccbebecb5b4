/*
 * Builds one shell command from the tool's path and the quoted arguments, runs it through a pipe
 * and collects the output until the pipe closes. Only then is the exit status read, since the
 * program could otherwise block on a full pipe.
 */
#include "ToolRun.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <stdexcept>

namespace rocktool::testing {
namespace {

std::string Quoted(const std::string& word) {
    std::string quoted = "'";
    for (const char c : word) {
        if (c == '\'') {
            // Nothing can be escaped inside single quotes, so the quote is closed, an escaped one
            // added and a new one opened: it's becomes 'it'\''s'.
            quoted.append("'\\''");
        } else {
            quoted.push_back(c);
        }
    }
    return quoted + "'";
}

}  // namespace

ToolRun RunTool(const std::vector<std::string>& arguments) {
    std::string command = Quoted(DELVE_ROCKS_TOOL);
    for (const std::string& argument : arguments) {
        command.push_back(' ');
        command += Quoted(argument);
    }
    command += " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        throw std::runtime_error("cannot start " + command);
    }
    ToolRun run;
    std::array<char, 4096> buffer{};
    while (const std::size_t read = std::fread(buffer.data(), 1, buffer.size(), pipe)) {
        run.output.append(buffer.data(), read);
    }
    const int status = ::pclose(pipe);
    // A program ended by a signal has no exit code and gives -1, which tests for 0 see as a
    // failure.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace rocktool::testing
