/*
 * Decodes a WAV file held in memory into float samples, interleaved by channel. DecodeWav checks
 * the RIFF header, then walks the chunks with a ByteReader limited to the RIFF body. The 'fmt '
 * chunk goes through ReadFormat, which rejects what the rest cannot handle, and the first 'data'
 * chunk goes with that Format to DecodeData and ends the walk. DecodeData and DecodeSample check
 * little themselves, so they need a Format that ReadFormat has returned. Problems leave as a
 * WavError.
 */
#include "engine/audio/WavDecoder.h"

#include <fmt/format.h>

#include <bit>
#include <optional>
#include <string_view>

namespace engine {
namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
// Marks a longer 'fmt ' chunk that carries its real format code further in; ReadFormat replaces
// this value before it checks the code.
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
constexpr int kMinSampleRate = 1000;
constexpr int kMaxSampleRate = 384000;

struct Format {
    std::uint16_t code = 0;
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    int blockAlign = 0;
};

// A cursor over the file that refuses to step past its end.
class ByteReader {
public:
    // `base` is where `bytes` start in the file, so messages give offsets in the file.
    explicit ByteReader(std::span<const std::uint8_t> bytes, std::size_t base = 0)
        : bytes_(bytes), base_(base) {}

    std::size_t left() const { return bytes_.size() - offset_; }
    std::size_t offset() const { return base_ + offset_; }

    // Compares count with what is left instead of adding it to the offset, so a huge count cannot
    // wrap around. On failure the cursor stays where it was, and the message gives the offset in
    // the file. The span returned is a view, valid only as long as the file's bytes.
    std::span<const std::uint8_t> Take(std::size_t count, std::string_view what) {
        if (count > left()) {
            throw WavError(fmt::format("{} needs {} bytes at offset {} but only {} are left", what,
                                       count, offset(), left()));
        }
        const std::span<const std::uint8_t> taken = bytes_.subspan(offset_, count);
        offset_ += count;
        return taken;
    }
    std::uint32_t U32(std::string_view what) { return Le32(Take(4, what).data()); }
    std::string Tag(std::string_view what) {
        const auto tag = Take(4, what);
        return std::string(tag.begin(), tag.end());
    }

    // WAV numbers are little-endian, and building them from single bytes works on any host: 0x44
    // 0xAC gives 0xAC44, which is 44100.
    static std::uint16_t Le16(const std::uint8_t* p) {
        return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
    }
    // Each byte is widened to unsigned before its shift, because a top byte of 0x80 or more moved
    // up by 24 bits does not fit in a positive int.
    static std::uint32_t Le32(const std::uint8_t* p) {
        return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
               (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
    }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t base_;
    std::size_t offset_ = 0;
};

// Tags are printed as text when they are text, so "a 'LIST' chunk" reads naturally.
std::string Printable(const std::string& tag) {
    for (const char c : tag) {
        // Bytes from 0x80 up are caught whether char is signed or not: they are negative and below
        // 0x20, or above 0x7e. The hex form reads four characters, which is what Tag returns.
        if (c < 0x20 || c > 0x7e) {
            return fmt::format("0x{:02x}{:02x}{:02x}{:02x}", static_cast<std::uint8_t>(tag[0]),
                               static_cast<std::uint8_t>(tag[1]), static_cast<std::uint8_t>(tag[2]),
                               static_cast<std::uint8_t>(tag[3]));
        }
    }
    return "'" + tag + "'";
}

Format ReadFormat(std::span<const std::uint8_t> chunk) {
    // The last field read below is two bytes at offset 14, so 16 bytes cover all the fixed fields.
    if (chunk.size() < 16) {
        throw WavError(
            fmt::format("the 'fmt ' chunk is {} bytes, fewer than the 16 it needs", chunk.size()));
    }
    const std::uint8_t* p = chunk.data();
    Format format;
    format.code = ByteReader::Le16(p);
    format.channels = ByteReader::Le16(p + 2);
    // Kept unsigned until the range check has passed; as an int, a rate of 0xFFFFFFFF could turn
    // into -1. The four bytes after it, the average byte rate, are skipped.
    const std::uint32_t rate = ByteReader::Le32(p + 4);
    format.blockAlign = ByteReader::Le16(p + 12);
    format.bitsPerSample = ByteReader::Le16(p + 14);

    if (format.code == kFormatExtensible) {
        // The real format code is the first two bytes of the sub-format GUID at offset 24.
        if (chunk.size() < 26) {
            throw WavError("the extensible 'fmt ' chunk is too short to hold its sub-format");
        }
        format.code = ByteReader::Le16(p + 24);
    }
    if (format.code != kFormatPcm && format.code != kFormatFloat) {
        throw WavError(fmt::format(
            "format code {} is not supported (only PCM, 1, and IEEE float, 3)", format.code));
    }
    if (format.channels != 1 && format.channels != 2) {
        throw WavError(
            fmt::format("{} channels are not supported (only mono and stereo)", format.channels));
    }
    if (rate < kMinSampleRate || rate > kMaxSampleRate) {
        throw WavError(fmt::format("a sample rate of {} Hz is outside {}..{} Hz", rate,
                                   kMinSampleRate, kMaxSampleRate));
    }
    format.sampleRate = static_cast<int>(rate);
    // The sample width depends on the code, so this runs after an extensible code has been
    // replaced. It leaves three layouts for DecodeSample: 8-bit PCM, 16-bit PCM and 32-bit float.
    const bool supportedBits = format.code == kFormatPcm
                                   ? format.bitsPerSample == 8 || format.bitsPerSample == 16
                                   : format.bitsPerSample == 32;
    if (!supportedBits) {
        throw WavError(
            fmt::format("{} bits per sample are not supported for {} (PCM takes 8 or "
                        "16, float takes 32)",
                        format.bitsPerSample, format.code == kFormatPcm ? "PCM" : "float"));
    }
    // One frame holds a sample for each channel: 16-bit stereo needs 2 * 16 / 8 = 4 bytes.
    // Requiring a match also keeps blockAlign above zero, which the remainder in DecodeData needs.
    const int expectedAlign = format.channels * format.bitsPerSample / 8;
    if (format.blockAlign != expectedAlign) {
        throw WavError(fmt::format("the block size is {} bytes but {} channels of {} bits need {}",
                                   format.blockAlign, format.channels, format.bitsPerSample,
                                   expectedAlign));
    }
    return format;
}

// Maps one sample to a float where full scale is 1. Unsigned 8-bit has its silence at 128, so 0
// gives -1, 128 gives 0 and 255 gives 0.9921875.
float DecodeSample(const std::uint8_t* p, const Format& format) {
    if (format.code == kFormatFloat) {
        const float value = std::bit_cast<float>(ByteReader::Le32(p));
        // NaN and infinities would poison the whole mix; out-of-range values are clamped later.
        return value == value && value >= -8.0f && value <= 8.0f ? value : 0.0f;
    }
    if (format.bitsPerSample == 8) {
        return (static_cast<float>(p[0]) - 128.0f) / 128.0f;
    }
    // The cast to int16_t brings back the sign: 0xFFFF is read as 65535, becomes -1 and gives
    // -1/32768. The lowest value, -32768, gives exactly -1.
    return static_cast<float>(static_cast<std::int16_t>(ByteReader::Le16(p))) / 32768.0f;
}

AudioBuffer DecodeData(std::span<const std::uint8_t> data, const Format& format) {
    // A partial frame would leave the channels with unequal sample counts: 10 bytes of 16-bit
    // stereo leave 2 over after two 4-byte frames and are refused.
    if (data.size() % static_cast<std::size_t>(format.blockAlign) != 0) {
        throw WavError(
            fmt::format("the 'data' chunk is {} bytes, not a whole number of {}-byte "
                        "frames",
                        data.size(), format.blockAlign));
    }
    // Zero bytes pass the remainder test above, so an empty chunk needs a test of its own.
    if (data.empty()) {
        throw WavError("the 'data' chunk holds no samples");
    }
    AudioBuffer buffer;
    buffer.channels = format.channels;
    buffer.sampleRate = format.sampleRate;
    const std::size_t bytesPerSample = static_cast<std::size_t>(format.bitsPerSample / 8);
    // Counts single samples, not frames: 8 bytes of 16-bit stereo give 4 floats, left and right in
    // turn, for 2 frames.
    buffer.samples.resize(data.size() / bytesPerSample);
    for (std::size_t i = 0; i < buffer.samples.size(); ++i) {
        buffer.samples[i] = DecodeSample(data.data() + i * bytesPerSample, format);
    }
    return buffer;
}

}  // namespace

AudioBuffer DecodeWav(std::span<const std::uint8_t> bytes) {
    ByteReader file(bytes);
    // Twelve bytes hold the RIFF tag, the RIFF size and the WAVE tag.
    if (file.left() < 12) {
        throw WavError(
            fmt::format("the file is {} bytes, too short for a WAV header", bytes.size()));
    }
    if (file.Tag("the RIFF tag") != "RIFF") {
        throw WavError("not a WAV file: it does not start with 'RIFF'");
    }
    const std::uint32_t riffSize = file.U32("the RIFF size");
    // The size counts the bytes after the size field, so a 44-byte file may claim up to 36.
    if (riffSize > file.left()) {
        throw WavError(
            fmt::format("the RIFF header claims {} bytes but only {} follow (truncated?)", riffSize,
                        file.left()));
    }
    // The WAVE tag lies inside the RIFF body and takes its first 4 bytes.
    if (riffSize < 4) {
        throw WavError(fmt::format("the RIFF header claims only {} bytes", riffSize));
    }
    // Whatever follows the RIFF chunk is not part of the sound.
    const std::size_t riffStart = file.offset();
    // The start is saved before Take moves the cursor. Passing it as the base keeps offsets in
    // later messages relative to the file, not to this body.
    ByteReader riff(file.Take(riffSize, "the RIFF chunk"), riffStart);
    if (riff.Tag("the WAVE tag") != "WAVE") {
        throw WavError("a RIFF file but not a WAVE file");
    }

    std::optional<Format> format;
    while (riff.left() > 0) {
        if (riff.left() < 8) {
            throw WavError(fmt::format("{} stray bytes at offset {} where a chunk header should be",
                                       riff.left(), riff.offset()));
        }
        const std::size_t chunkStart = riff.offset();
        const std::string tag = riff.Tag("a chunk tag");
        const std::uint32_t size = riff.U32("a chunk size");
        // Take would refuse this as well, but here the message can name the chunk and where it
        // starts.
        if (size > riff.left()) {
            throw WavError(
                fmt::format("the {} chunk at offset {} claims {} bytes but only {} are left",
                            Printable(tag), chunkStart, size, riff.left()));
        }
        // The whole body is taken before the tag is looked at, so chunks of other kinds are
        // skipped just by going round the loop.
        const std::span<const std::uint8_t> body = riff.Take(size, "a chunk");
        // Chunks are padded to an even size; a missing pad byte at the very end is tolerated.
        if (size % 2 == 1 && riff.left() > 0) {
            riff.Take(1, "a pad byte");
        }
        if (tag == "fmt ") {
            if (format) {
                throw WavError("the file has two 'fmt ' chunks");
            }
            format = ReadFormat(body);
        } else if (tag == "data") {
            if (!format) {
                throw WavError("the 'data' chunk comes before any 'fmt ' chunk");
            }
            // Decoding stops at the first 'data' chunk; later chunks, even broken ones, are not
            // looked at.
            return DecodeData(body, *format);
        }
    }
    // A 'data' chunk without a format has already thrown inside the loop, so an empty format here
    // means that neither chunk was found.
    throw WavError(format ? "the file has no 'data' chunk" : "the file has no 'fmt ' chunk");
}

}  // namespace engine
