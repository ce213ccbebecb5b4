// AudioClip assets as content defines them: the WAV file is found relative to the content folder
// and decoded when the asset loads; a path leading out of the folder, a missing file or a broken
// WAV fails the load with a ContentError naming the asset, the field and the WAV's problem.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "WavBytes.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioTypes.h"
#include "support/TempDirectory.h"
#include "support/TestEngine.h"

namespace engine::testing {
namespace {

using ::testing::HasSubstr;

// Writes small asset folders to disk, points a TestEngine at them and loads clips by asset name.
// The fixture puts one good WAV in a temporary content folder; each test adds a JSON asset that
// refers to it or to something else, and only then builds the engine. The derived fixture adds a
// broken WAV, a second folder outside the content and a link to it, and runs one refusal check
// over a table of bad paths.
std::string Bytes(const std::vector<std::uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// The argument is spliced in as raw JSON, so a string value must bring its own quotes. That is
// what lets one case pass the bare number 3.
std::string ClipAsset(const std::string& fileJson) {
    return R"({"type": "AudioClip", "fields": {"file": )" + fileJson + "}}";
}

class AudioClipContentTest : public ::testing::Test {
protected:
    AudioClipContentTest() {
        WavSpec spec;
        spec.sampleRate = 22050;
        // 16-bit samples decode as value / 32768, so these four become 0.5, -0.5, 0 and 0.25,
        // which floats hold exactly.
        spec.data = Pcm16({16384, -16384, 0, 8192});
        content.Write("sounds/beep.wav", Bytes(BuildWav(spec)));
    }

    TempDirectory content;
    TempDirectory outside;
};

TEST_F(AudioClipContentTest, LoadsTheWavFileTheAssetNames) {
    content.Write("settings/Sound_Beep.json", ClipAsset(R"("sounds/beep.wav")"));
    TestEngine engine(content.path(), RegisterAudioTypes);
    auto& clip = dynamic_cast<AudioClip&>(engine.content().LoadAsset("Sound_Beep"));
    ASSERT_NE(clip.samples(), nullptr);
    EXPECT_EQ(clip.frequency(), 22050);
    EXPECT_EQ(clip.channels(), 1);
    EXPECT_FLOAT_EQ(clip.length(), 4.0f / 22050.0f);
    EXPECT_EQ(clip.samples()->samples, (std::vector<float>{0.5f, -0.5f, 0.0f, 0.25f}));
    EXPECT_EQ(clip.file.path, "sounds/beep.wav");
}

TEST_F(AudioClipContentTest, ADotSegmentThatStaysInsideIsFine) {
    // The segments cancel out to sounds/beep.wav, so the mere presence of ".." must not be
    // refused.
    content.Write("settings/Sound_Beep.json", ClipAsset(R"("sounds/../sounds/./beep.wav")"));
    TestEngine engine(content.path(), RegisterAudioTypes);
    EXPECT_NO_THROW(engine.content().LoadAsset("Sound_Beep"));
}

struct RefusedCase {
    const char* name;
    std::string fileJson;  // the JSON value of the asset's "file" field
    const char* problem;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name instead
// of its raw bytes.
void PrintTo(const RefusedCase& c, std::ostream* out) {
    *out << c.name;
}

class AudioClipRefusedTest : public AudioClipContentTest,
                             public ::testing::WithParamInterface<RefusedCase> {
protected:
    AudioClipRefusedTest() {
        // The length is passed explicitly because the literal contains zero bytes that would
        // otherwise end the string. The size field reads 16 in little-endian order, while only the
        // 8 bytes of "WAVEdata" come after it.
        content.Write("sounds/broken.wav", std::string("RIFF\x10\x00\x00\x00WAVEdata", 16));
        outside.Write("secret.wav", Bytes(BuildWav(WavSpec{.data = Pcm16({1})})));
        // The link's own path lies inside the content folder, so tidying up the path's text cannot
        // show that it leads out; the link has to be resolved.
        std::filesystem::create_directory_symlink(outside.path(), content.path() / "sounds/link");
    }
};

TEST_P(AudioClipRefusedTest, FailsTheLoadNamingTheAssetFieldAndProblem) {
    const RefusedCase& c = GetParam();
    std::string fileJson = c.fileJson;
    // The table of cases is built before any fixture exists, so it cannot know the temporary
    // folder's path. The word OUTSIDE, 7 characters long, holds its place until here.
    if (const auto at = fileJson.find("OUTSIDE"); at != std::string::npos) {
        fileJson.replace(at, 7, outside.path().string());
    }
    content.Write("settings/Sound_Bad.json", ClipAsset(fileJson));
    TestEngine engine(content.path(), RegisterAudioTypes);
    try {
        engine.content().LoadAsset("Sound_Bad");
        FAIL() << "the asset loaded";
    } catch (const ContentError& error) {
        EXPECT_THAT(error.file(), HasSubstr("Sound_Bad.json"));
        EXPECT_EQ(error.jsonPath(), "/fields/file");
        EXPECT_THAT(error.problem(), HasSubstr(c.problem));
    }
    // Nothing half-loaded is kept: a fixed file loads under the same name.
    content.Write("settings/Sound_Bad.json", ClipAsset(R"("sounds/beep.wav")"));
    // The same engine is asked again, so a failure remembered under this name would show up here.
    EXPECT_NO_THROW(engine.content().LoadAsset("Sound_Bad"));
}

INSTANTIATE_TEST_SUITE_P(
    Paths, AudioClipRefusedTest,
    ::testing::Values(
        RefusedCase{"ParentFolder", R"("../secret.wav")", "leads outside the content folder"},
        RefusedCase{"DeepEscape", R"("sounds/../../x/secret.wav")",
                    "leads outside the content folder"},
        RefusedCase{"AbsolutePath", R"("OUTSIDE/secret.wav")", "is an absolute path"},
        RefusedCase{"SymbolicLinkOut", R"("sounds/link/secret.wav")",
                    "leads outside the content folder"},
        RefusedCase{"Backslashes", R"("sounds\\beep.wav")", "separate folders with '/'"},
        RefusedCase{"Empty", R"("")", "no file path given"},
        RefusedCase{"TheFolderItself", R"("sounds/..")", "leads outside the content folder"},
        RefusedCase{"Missing", R"("sounds/nothing.wav")", "sounds/nothing.wav: no such sound file"},
        RefusedCase{"AFolder", R"("sounds")", "sounds: no such sound file"},
        RefusedCase{"BrokenWav", R"("sounds/broken.wav")",
                    "sounds/broken.wav: the RIFF header claims 16 bytes but only 8 follow"},
        RefusedCase{"NotAString", "3", "expected a path to a WAV file"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine::testing
