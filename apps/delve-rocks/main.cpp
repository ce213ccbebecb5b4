// delve-rocks: the level designer's rock tool. Inspects, packs and unpacks the rock library file,
// regenerates the shipped library, runs the rock generator and baker headless or in an editor
// window, and draws pictures of rocks. Every command has --help.
#include <CLI/CLI.hpp>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <vector>

#include "Command.h"

int main(int argc, char** argv) {
    CLI::App cli{"delve-rocks: the level designer's rock tool (library files, generator, baker)."};
    cli.require_subcommand(1);
    const std::vector<rocktool::Command> commands{
        rocktool::AddInfoCommand(cli),     rocktool::AddPackCommand(cli),
        rocktool::AddUnpackCommand(cli),   rocktool::AddLibraryCommand(cli),
        rocktool::AddGenerateCommand(cli), rocktool::AddPreviewCommand(cli),
        rocktool::AddEditCommand(cli),
    };
    CLI11_PARSE(cli, argc, argv);
    // Progress lines show as they happen, also when the output goes to a pipe or a log.
    std::cout << std::unitbuf;

    for (const rocktool::Command& command : commands) {
        if (!command.app->parsed()) {
            continue;
        }
        try {
            command.run();
            return EXIT_SUCCESS;
        } catch (const std::exception& error) {
            std::cerr << "delve-rocks " << command.app->get_name() << ": " << error.what() << "\n";
            return EXIT_FAILURE;
        }
    }
    return EXIT_FAILURE;
}
