// The WAV decoder against files built in the test: each supported format decodes to the right
// samples, and every kind of broken or lying file is a WavError that says what is wrong, never a
// crash, an out-of-bounds read or an allocation the file's bytes cannot back.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>

#include "WavBytes.h"
#include "engine/audio/WavDecoder.h"

namespace engine::testing {
namespace {

using ::testing::ElementsAreArray;
using ::testing::FloatNear;
using ::testing::HasSubstr;
using ::testing::Pointwise;

// Each row pairs a file description with the buffer it must decode to. The test builds the bytes
// from spec when it runs, and the expected channels, rate and samples are written out again
// instead of being read from spec, so a header field decoded wrongly cannot go unnoticed.
struct ValidCase {
    const char* name;
    WavSpec spec;
    int channels;
    int sampleRate;
    // In file order with channels interleaved: {0.25, -0.25, 0, 0.125} in stereo is two frames of
    // a left and a right sample.
    std::vector<float> samples;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// ValidCase. Without it a failure would dump the struct as raw bytes.
void PrintTo(const ValidCase& c, std::ostream* out) {
    *out << c.name;
}

// Sets only what every format has to state. The other WavSpec members keep their defaults, which
// the helpers below and the Broken rows then override one at a time.
WavSpec Spec(std::uint16_t code, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits,
             std::vector<std::uint8_t> data) {
    WavSpec spec;
    spec.formatCode = code;
    spec.channels = channels;
    spec.sampleRate = rate;
    spec.bitsPerSample = bits;
    spec.data = std::move(data);
    return spec;
}

// Takes and returns the spec by value, so a table row can wrap a Spec call in it. The format code
// stays as it was: the rows expect an extensible file to decode exactly like a plain one with the
// same code.
WavSpec WithExtensible(WavSpec spec) {
    spec.extensible = true;
    return spec;
}

// RIFF chunks start on even offsets, so the five-byte body occupies six. A decoder that advanced
// by five would read the pad byte as the start of the 'data' header.
WavSpec WithListChunk(WavSpec spec) {
    // An odd-sized chunk, padded, that the decoder must step over.
    spec.chunksBeforeData = Chunk("LIST", {'I', 'N', 'F', 'O', 'x'});
    return spec;
}

class WavDecodeTest : public ::testing::TestWithParam<ValidCase> {};

TEST_P(WavDecodeTest, DecodesChannelsRateAndSamples) {
    const ValidCase& c = GetParam();
    const AudioBuffer buffer = DecodeWav(BuildWav(c.spec));
    EXPECT_EQ(buffer.channels, c.channels);
    EXPECT_EQ(buffer.sampleRate, c.sampleRate);
    // Pointwise also fails when the lengths differ. The tolerance is tight enough to tell the
    // scales apart: 32767/32768 is about 3e-5 below 1, so dividing by 32767 would fail.
    EXPECT_THAT(buffer.samples, Pointwise(FloatNear(1e-6f), c.samples));
}

// 16-bit samples are signed and divided by 32768, so 16384 gives 0.5 and -32768 gives exactly -1.
// 8-bit samples are unsigned around 128, so 64 gives (64 - 128) / 128 = -0.5 and 255 gives
// 127/128. The lambda turns each row's name into the test's name, so names must be unique and free
// of spaces.
INSTANTIATE_TEST_SUITE_P(
    Formats, WavDecodeTest,
    ::testing::Values(
        ValidCase{"Pcm16Mono",
                  Spec(1, 1, 44100, 16, Pcm16({0, 16384, -32768, 32767})),
                  1,
                  44100,
                  {0.0f, 0.5f, -1.0f, 32767.0f / 32768.0f}},
        ValidCase{"Pcm16Stereo",
                  Spec(1, 2, 48000, 16, Pcm16({8192, -8192, 0, 4096})),
                  2,
                  48000,
                  {0.25f, -0.25f, 0.0f, 0.125f}},
        ValidCase{"Pcm8Mono",
                  Spec(1, 1, 22050, 8, {128, 255, 0, 192}),
                  1,
                  22050,
                  {0.0f, 127.0f / 128.0f, -1.0f, 0.5f}},
        ValidCase{"Pcm8Stereo", Spec(1, 2, 11025, 8, {64, 192}), 2, 11025, {-0.5f, 0.5f}},
        ValidCase{"FloatStereo",
                  Spec(3, 2, 96000, 32, Float32({0.75f, -0.125f})),
                  2,
                  96000,
                  {0.75f, -0.125f}},
        ValidCase{"FloatNotANumberIsSilence",
                  Spec(3, 1, 44100, 32, Float32({std::numeric_limits<float>::quiet_NaN(), 0.5f})),
                  1,
                  44100,
                  {0.0f, 0.5f}},
        ValidCase{"ExtensiblePcm16",
                  WithExtensible(Spec(1, 1, 44100, 16, Pcm16({-16384}))),
                  1,
                  44100,
                  {-0.5f}},
        ValidCase{"ExtensibleFloat",
                  WithExtensible(Spec(3, 1, 8000, 32, Float32({0.25f}))),
                  1,
                  8000,
                  {0.25f}},
        ValidCase{"UnknownChunkSkipped",
                  WithListChunk(Spec(1, 1, 44100, 16, Pcm16({16384}))),
                  1,
                  44100,
                  {0.5f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WavDecodeTest, IgnoresBytesAfterTheRiffChunk) {
    std::vector<std::uint8_t> bytes = BuildWav(Spec(1, 1, 44100, 16, Pcm16({16384})));
    // Appended once the RIFF size is already written, so the header does not count these bytes. A
    // chunk walk that ran to the end of the buffer instead of the RIFF chunk would meet four
    // bytes, too few for a chunk header.
    bytes.insert(bytes.end(), {'j', 'u', 'n', 'k'});
    EXPECT_EQ(DecodeWav(bytes).samples, std::vector<float>{0.5f});
}

// Holds finished bytes instead of a WavSpec, because some rows are cut short or are not WAV files
// at all. The problem is only a part of the message, so the rest of the wording may change freely.
struct BrokenCase {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* problem;
};

void PrintTo(const BrokenCase& c, std::ostream* out) {
    *out << c.name;
}

// The change is made before the bytes are built. It is a plain function pointer, so the lambdas in
// the table must not capture anything. The starting file is 52 bytes: 12 of RIFF header, 24 of
// 'fmt ' chunk, and 8 of header plus 8 of samples for 'data'.
std::vector<std::uint8_t> Broken(void (*change)(WavSpec&)) {
    WavSpec spec = Spec(1, 1, 44100, 16, Pcm16({1, 2, 3, 4}));
    change(spec);
    return BuildWav(spec);
}

// Cuts the end off while the sizes in the header still describe the whole file. Cutting 3 of 52
// bytes leaves 41 after the 8-byte RIFF header, which claims 44. The cut must not exceed the
// file's size, or the unsigned subtraction wraps.
std::vector<std::uint8_t> Truncated(std::size_t cut) {
    std::vector<std::uint8_t> bytes = BuildWav(Spec(1, 1, 44100, 16, Pcm16({1, 2, 3, 4})));
    bytes.resize(bytes.size() - cut);
    return bytes;
}

class WavRejectTest : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(WavRejectTest, ThrowsAWavErrorSayingWhatIsWrong) {
    const BrokenCase& c = GetParam();
    try {
        // Only WavError is caught below. An exception of another type, such as a failed
        // allocation, escapes the test body and counts as a failure.
        DecodeWav(c.bytes);
        FAIL() << "decoded a broken file";
    } catch (const WavError& error) {
        EXPECT_THAT(error.what(), HasSubstr(c.problem));
    }
}

// Offset 36 is where the first chunk after the format starts: 12 bytes of RIFF header, 8 of chunk
// header and 16 of format. The 'data' size 0xfffffff0 is chosen near the 32-bit limit: added to
// the body's offset 44 in 32 bits it would wrap to 28 and look as if it fitted.
INSTANTIATE_TEST_SUITE_P(
    Files, WavRejectTest,
    ::testing::Values(
        BrokenCase{"Empty", {}, "too short for a WAV header"},
        BrokenCase{"NotRiff", {'R', 'I', 'F', 'X', 4, 0, 0, 0, 'W', 'A', 'V', 'E'}, "'RIFF'"},
        BrokenCase{"NotWave", {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'A', 'V', 'I', ' '}, "not a WAVE"},
        BrokenCase{"TruncatedData", Truncated(3),
                   "claims 44 bytes but only 41 follow (truncated?)"},
        BrokenCase{"TruncatedHeader", Truncated(40), "RIFF header claims"},
        BrokenCase{"RiffSizeLies", Broken([](WavSpec& s) { s.riffSize = 0x7fffffff; }),
                   "RIFF header claims 2147483647 bytes"},
        BrokenCase{"DataSizeLies", Broken([](WavSpec& s) { s.dataSize = 0xfffffff0; }),
                   "'data' chunk at offset 36 claims 4294967280 bytes"},
        BrokenCase{"OtherChunkSizeLies", Broken([](WavSpec& s) {
                       // The third argument is the size written in the chunk header: 1000 claimed,
                       // two bytes present.
                       s.chunksBeforeData = Chunk("LIST", {1, 2}, 1000);
                   }),
                   "'LIST' chunk at offset 36 claims 1000 bytes"},
        BrokenCase{"FormatChunkTooShort", Broken([](WavSpec& s) {
                       // Leaves out the normal format chunk, so that this four-byte one is the
                       // first the decoder meets.
                       s.omitFormat = true;
                       s.chunksBeforeFormat = Chunk("fmt ", {1, 0, 1, 0});
                   }),
                   "fewer than the 16 it needs"},
        BrokenCase{"AdpcmFormatCode", Broken([](WavSpec& s) { s.formatCode = 2; }),
                   "format code 2 is not supported"},
        BrokenCase{"ExtensibleWithUnknownCode", Broken([](WavSpec& s) {
                       s.extensible = true;
                       // 0x55 is the 85 in the expected message, so the code that gets judged is
                       // the one inside the extensible format, not the tag that marks it as
                       // extensible.
                       s.formatCode = 0x55;
                   }),
                   "format code 85 is not supported"},
        BrokenCase{"ThreeChannels", Broken([](WavSpec& s) {
                       s.channels = 3;
                       // Three 16-bit samples make one whole three-channel frame, which leaves the
                       // channel count as the only thing wrong.
                       s.data = Pcm16({1, 2, 3});
                   }),
                   "3 channels are not supported"},
        BrokenCase{"ZeroRate", Broken([](WavSpec& s) { s.sampleRate = 0; }), "sample rate of 0 Hz"},
        BrokenCase{"Pcm24", Broken([](WavSpec& s) {
                       s.bitsPerSample = 24;
                       // One whole 24-bit sample, so the size of the data gives no other reason to
                       // refuse the file.
                       s.data = {1, 2, 3};
                   }),
                   "24 bits per sample are not supported for PCM"},
        BrokenCase{"Float16", Broken([](WavSpec& s) { s.formatCode = 3; }),
                   "16 bits per sample are not supported for float"},
        BrokenCase{"BlockAlignLies", Broken([](WavSpec& s) { s.blockAlign = 0; }),
                   "block size is 0 bytes"},
        BrokenCase{"PartialFrame", Broken([](WavSpec& s) {
                       s.channels = 2;
                       // Stereo frames of 16-bit samples take 4 bytes, and these 6 bytes are one
                       // and a half frames.
                       s.data = Pcm16({1, 2, 3});
                   }),
                   "not a whole number of 4-byte frames"},
        BrokenCase{"NoSamples", Broken([](WavSpec& s) { s.data.clear(); }), "holds no samples"},
        BrokenCase{"DataBeforeFormat", Broken([](WavSpec& s) {
                       s.omitFormat = true;
                       // This 'data' chunk comes first in the file, with no format read yet to
                       // interpret it by.
                       s.chunksBeforeFormat = Chunk("data", Pcm16({1}));
                   }),
                   "comes before any 'fmt '"},
        BrokenCase{"NoData", Broken([](WavSpec& s) { s.omitData = true; }), "no 'data' chunk"},
        BrokenCase{"NoFormat", Broken([](WavSpec& s) {
                       s.omitFormat = true;
                       // The data has to go too. With it left in, the decoder would stop at 'data'
                       // coming before any format, which is a different message.
                       s.omitData = true;
                   }),
                   "no 'fmt ' chunk"},
        BrokenCase{"TwoFormats", Broken([](WavSpec& s) {
                       // Sits after the real format chunk. Its body is a full 16 bytes, so being
                       // too short cannot be the complaint.
                       s.chunksBeforeData = Chunk("fmt ", std::vector<std::uint8_t>(16));
                   }),
                   "two 'fmt ' chunks"},
        BrokenCase{"StrayBytes", Broken([](WavSpec& s) {
                       s.omitData = true;
                       // Three bytes where a chunk header needs eight; with 'data' left out they
                       // are the last thing in the file.
                       s.chunksBeforeData = {'L', 'I', 'S'};
                   }),
                   "3 stray bytes at offset 36"}),
    [](const auto& info) { return std::string(info.param.name); });

// Every prefix and many random corruptions of a valid file either decode or throw WavError;
// under the sanitizers this also proves no read leaves the buffer.
TEST(WavRobustnessTest, TruncatedAndCorruptedFilesNeverCrash) {
    WavSpec spec = Spec(1, 2, 44100, 16, Pcm16({1, -2, 3, -4, 5, -6}));
    // Another odd-sized chunk, so the cuts and corruptions below also hit padding and a skipped
    // chunk.
    spec.chunksBeforeData = Chunk("LIST", {'I', 'N', 'F'});
    const std::vector<std::uint8_t> valid = BuildWav(spec);
    int rejected = 0;
    // Stops short of the full length, which is valid. Every shorter prefix must be refused, since
    // it either lacks the header or holds less than the RIFF size claims.
    for (std::size_t length = 0; length < valid.size(); ++length) {
        // A copy of exactly this length, so that a read past its end leaves the allocation and a
        // sanitizer can see it. A view into the full file would hide such a read.
        const std::vector<std::uint8_t> prefix(valid.begin(), valid.begin() + length);
        EXPECT_THROW(DecodeWav(prefix), WavError) << "prefix of " << length << " bytes";
        ++rejected;
    }
    // The fixed seed gives the same corruptions on every run, so a failure can be repeated.
    std::mt19937 random(7);
    for (int round = 0; round < 2000; ++round) {
        std::vector<std::uint8_t> bytes = valid;
        for (int flips = 0; flips < 3; ++flips) {
            // Positions may repeat and the new value may equal the old one, so a round can leave
            // the file valid; decoding is therefore as acceptable as a WavError.
            bytes[random() % bytes.size()] = static_cast<std::uint8_t>(random());
        }
        try {
            const AudioBuffer buffer = DecodeWav(bytes);
            // The smallest supported sample is one byte, so no honest result has more samples than
            // the file has bytes. A buffer sized from a corrupted header would break this.
            EXPECT_LE(buffer.samples.size(), bytes.size());
        } catch (const WavError&) {
            ++rejected;
        }
    }
    // The prefixes alone bring the count to valid.size(), so exceeding it shows that at least one
    // corrupted file was refused as well.
    EXPECT_GT(rejected, static_cast<int>(valid.size()));
}

}  // namespace
}  // namespace engine::testing
