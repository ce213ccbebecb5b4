// One command of the rock tool: the subcommand it adds to the command line (its options, help and
// checks) and what it does once chosen. `run` prints its progress to stdout and throws
// std::exception with a message for the user on failure; main turns that into an exit code.
#pragma once

#include <CLI/CLI.hpp>
#include <functional>

namespace rocktool {

struct Command {
    CLI::App* app = nullptr;
    std::function<void()> run;
};

Command AddInfoCommand(CLI::App& cli);
Command AddPackCommand(CLI::App& cli);
Command AddUnpackCommand(CLI::App& cli);
Command AddLibraryCommand(CLI::App& cli);
Command AddGenerateCommand(CLI::App& cli);
Command AddPreviewCommand(CLI::App& cli);
Command AddEditCommand(CLI::App& cli);

}  // namespace rocktool
