/*
 * Turns the path written in a JSON field into decoded audio while the asset loads. Decode resolves
 * the path against the root of the bound ContentLibrary, ReadSoundBytes loads the file into memory
 * under a size limit, and DecodeWav makes the samples. Reading and decoding errors go to the
 * DecodeContext under the path as content wrote it. No return follows those calls, so the later
 * steps rely on a failure leaving the function.
 */
#include "engine/audio/SoundFile.h"

#include <fmt/format.h>

#include <fstream>
#include <iterator>

#include "engine/audio/ContentFilePath.h"
#include "engine/audio/WavDecoder.h"
#include "engine/content/ContentLibrary.h"

namespace engine {
namespace {

// Far more than any one-shot or music loop of the game; a larger file is a mistake, not a sound.
constexpr std::uintmax_t kMaxSoundFileBytes = 64u << 20;

std::vector<std::uint8_t> ReadSoundBytes(const std::filesystem::path& file,
                                         const std::string& shown, DecodeContext& context) {
    std::error_code error;
    // The error_code overload gives false instead of throwing, so a folder or a path that cannot
    // be queried ends here too.
    if (!std::filesystem::is_regular_file(file, error)) {
        context.FailMessage(fmt::format("{}: no such sound file", shown));
    }
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error || size > kMaxSoundFileBytes) {
        context.FailMessage(fmt::format("{}: {}", shown,
                                        error ? "the size cannot be read: " + error.message()
                                              : fmt::format("{} bytes is larger than the {} MiB a "
                                                            "sound file may have",
                                                            size, kMaxSoundFileBytes >> 20)));
    }
    std::ifstream stream(file, std::ios::binary);
    std::vector<std::uint8_t> bytes;
    try {
        bytes.assign(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
    } catch (const std::ios_base::failure& failure) {
        context.FailMessage(fmt::format("{}: read failed: {}", shown, failure.what()));
    }
    // The iterators work on the stream buffer and set no flags on the stream, so this catches a
    // failed open, which sets failbit without eofbit.
    if (!stream && !stream.eof()) {
        context.FailMessage(fmt::format("{}: the file cannot be read", shown));
    }
    return bytes;
}

}  // namespace

void FieldTraits<SoundFile>::Decode(const nlohmann::json& value, SoundFile& out,
                                    DecodeContext& context) {
    if (!value.is_string()) {
        context.Fail("a path to a WAV file inside the content folder", value);
    }
    const std::string path = value.get<std::string>();
    if (!ContentLibrary::HasInstance()) {
        context.FailMessage(fmt::format("{}: no content library to read sounds from", path));
    }
    std::filesystem::path file;
    try {
        file = ResolveContentFile(ContentLibrary::Instance().root(), path);
    } catch (const ContentPathError& error) {
        context.FailMessage(error.what());
    }
    const std::vector<std::uint8_t> bytes = ReadSoundBytes(file, path, context);
    try {
        // The buffer is const and shared, so copies of a SoundFile point to the same samples.
        out.samples = std::make_shared<const AudioBuffer>(DecodeWav(bytes));
    } catch (const WavError& error) {
        context.FailMessage(fmt::format("{}: {}", path, error.what()));
    }
    out.path = path;
}

}  // namespace engine
