// The game's shipped sounds: delve-sfx, run afresh into a temporary folder, writes exactly the
// committed content/sounds/*.wav files (so they are reproducible from our own recipes), and each
// Sound_* asset of the content folder loads into a clip of the expected shape.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioTypes.h"
#include "support/TempDirectory.h"
#include "support/TestEngine.h"

namespace engine::testing {
namespace {

namespace fs = std::filesystem;

// Checks the real content folder from two sides. One test runs the generator as a separate process
// and compares its output with the committed files, first by name and then by content. The other
// finds the clip assets by their file names, loads them through the engine and checks their
// format, length and peak level.
const fs::path kContent = DELVE_CONTENT_DIR;

// A file that cannot be opened reads as empty, so a missing one shows up as a difference and not
// as an exception.
std::vector<char> ReadAll(const fs::path& file) {
    std::ifstream stream(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

// A set, because directory iteration has no fixed order; files with other extensions are ignored.
std::set<std::string> WavNames(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() == ".wav") {
            names.insert(entry.path().filename().string());
        }
    }
    return names;
}

TEST(SoundContentTest, TheToolRegeneratesTheCommittedSoundsByteForByte) {
    TempDirectory output;
    // The quotes keep paths with spaces in one piece for the shell.
    const std::string command =
        "\"" DELVE_SFX_TOOL "\" --out \"" + output.path().string() + "\" > /dev/null";
    // Stops the test here on failure, since without the tool's output the comparisons below would
    // mean nothing.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    const std::set<std::string> generated = WavNames(output.path());
    EXPECT_EQ(generated, (std::set<std::string>{"click.wav", "coin.wav", "explosion.wav", "hit.wav",
                                                "lose.wav", "merge.wav", "pop.wav", "win.wav"}));
    EXPECT_EQ(WavNames(kContent / "sounds"), generated)
        << "every committed sound comes from the tool, and every sound of the tool is committed";
    for (const std::string& name : generated) {
        // Compared inside EXPECT_TRUE so that a mismatch prints the file's name and not two long
        // byte dumps.
        EXPECT_TRUE(ReadAll(output.path() / name) == ReadAll(kContent / "sounds" / name))
            << name << " differs from a fresh run of delve-sfx";
    }
}

TEST(SoundContentTest, EverySoundAssetLoadsAsAShortMonoClip) {
    TestEngine engine(kContent, RegisterAudioTypes);
    int clips = 0;
    for (const auto& entry : fs::directory_iterator(kContent / "settings")) {
        // The asset's name is its file name without the extension, as LoadAsset expects.
        const std::string name = entry.path().stem().string();
        if (!name.starts_with("Sound_")) {
            continue;
        }
        // The pointer form of the cast gives null for another asset type, so the assertion can
        // name the asset at fault.
        auto* clip = dynamic_cast<AudioClip*>(&engine.content().LoadAsset(name));
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_EQ(clip->channels(), 1) << name;
        EXPECT_EQ(clip->frequency(), 44100) << name;
        EXPECT_GT(clip->length(), 0.02f) << name;
        EXPECT_LT(clip->length(), 1.5f) << name;
        float peak = 0.0f;
        for (const float sample : clip->samples()->samples) {
            peak = std::max(peak, std::abs(sample));
        }
        EXPECT_GT(peak, 0.5f) << name << " is audible";
        EXPECT_LT(peak, 0.9f) << name << " leaves headroom for mixing";
        ++clips;
    }
    // Without this count the test would pass even if the loop found no assets at all. Eight
    // matches the number of WAV files the tool writes.
    EXPECT_EQ(clips, 8);
}

}  // namespace
}  // namespace engine::testing
