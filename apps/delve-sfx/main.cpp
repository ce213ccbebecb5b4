// delve-sfx: writes the game's one-shot sound effects (content/sounds/*.wav) from the recipes in
// Sounds.cpp. The output is the same on every run, so the committed files can be checked
// against a fresh run.
#include <CLI/CLI.hpp>
#include <exception>
#include <filesystem>
#include <iostream>

#include "Sounds.h"
#include "WavWriter.h"

int main(int argc, char** argv) {
    CLI::App cli{"Writes the game's synthesised sound effects as 16-bit mono WAV files."};
    std::filesystem::path output = DELVE_SOUNDS_DIR;
    cli.add_option("--out", output, "folder to write the .wav files to")->capture_default_str();
    CLI11_PARSE(cli, argc, argv);

    try {
        std::filesystem::create_directories(output);
        for (const sfx::SoundRecipe& recipe : sfx::AllSounds()) {
            const sfx::Samples samples = recipe.make();
            const std::filesystem::path file = output / (recipe.name + ".wav");
            sfx::WriteFile(file, sfx::EncodeWav16Mono(samples, sfx::kSampleRate));
            std::cout << file.string() << ": " << samples.size() << " samples, "
                      << static_cast<double>(samples.size()) / sfx::kSampleRate << " s\n";
        }
    } catch (const std::exception& error) {
        std::cerr << "delve-sfx: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
