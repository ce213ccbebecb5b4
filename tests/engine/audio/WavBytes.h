// Builds WAV files byte by byte for the audio tests, including broken ones: every size and code
// can be set to a lie, so the decoder's checks are exercised against files it did not write.
#pragma once

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

namespace engine::testing {

struct WavSpec {
    std::uint16_t formatCode = 1;
    std::uint16_t channels = 1;
    std::uint32_t sampleRate = 44100;
    std::uint16_t bitsPerSample = 16;
    int blockAlign = -1;  // -1: channels × bits / 8
    std::vector<std::uint8_t> data{};
    std::int64_t dataSize = -1;  // -1: the real size; else the size the header claims
    std::int64_t riffSize = -1;  // -1: the real size
    bool extensible = false;     // wrap the format code in an extensible 'fmt ' chunk
    std::vector<std::uint8_t> chunksBeforeFormat{};  // raw chunks placed before 'fmt '
    std::vector<std::uint8_t> chunksBeforeData{};    // raw chunks between 'fmt ' and 'data'
    bool omitFormat = false;
    bool omitData = false;
};

inline void Put16(std::vector<std::uint8_t>& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xff));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xff));
}

inline void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    Put16(out, value & 0xffff);
    Put16(out, value >> 16);
}

inline void PutText(std::vector<std::uint8_t>& out, const std::string& text) {
    out.insert(out.end(), text.begin(), text.end());
}

inline std::vector<std::uint8_t> Chunk(const std::string& tag,
                                       const std::vector<std::uint8_t>& body,
                                       std::int64_t claimedSize = -1) {
    std::vector<std::uint8_t> out;
    PutText(out, tag);
    Put32(out, static_cast<std::uint32_t>(claimedSize < 0 ? static_cast<std::int64_t>(body.size())
                                                          : claimedSize));
    out.insert(out.end(), body.begin(), body.end());
    if (body.size() % 2 == 1) {
        out.push_back(0);
    }
    return out;
}

inline std::vector<std::uint8_t> BuildWav(const WavSpec& spec) {
    std::vector<std::uint8_t> format;
    Put16(format, spec.extensible ? 0xFFFE : spec.formatCode);
    Put16(format, spec.channels);
    Put32(format, spec.sampleRate);
    const int align =
        spec.blockAlign >= 0 ? spec.blockAlign : spec.channels * spec.bitsPerSample / 8;
    Put32(format, spec.sampleRate * static_cast<std::uint32_t>(align));
    Put16(format, static_cast<std::uint32_t>(align));
    Put16(format, spec.bitsPerSample);
    if (spec.extensible) {
        Put16(format, 22);                  // extra bytes
        Put16(format, spec.bitsPerSample);  // valid bits
        Put32(format, 0);                   // channel mask
        Put16(format, spec.formatCode);     // sub-format GUID, the code first
        const std::uint8_t guidTail[] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                         0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
        format.insert(format.end(), std::begin(guidTail), std::end(guidTail));
    }
    std::vector<std::uint8_t> body;
    PutText(body, "WAVE");
    body.insert(body.end(), spec.chunksBeforeFormat.begin(), spec.chunksBeforeFormat.end());
    if (!spec.omitFormat) {
        const auto chunk = Chunk("fmt ", format);
        body.insert(body.end(), chunk.begin(), chunk.end());
    }
    body.insert(body.end(), spec.chunksBeforeData.begin(), spec.chunksBeforeData.end());
    if (!spec.omitData) {
        const auto chunk = Chunk("data", spec.data, spec.dataSize);
        body.insert(body.end(), chunk.begin(), chunk.end());
    }
    std::vector<std::uint8_t> file;
    PutText(file, "RIFF");
    Put32(file, static_cast<std::uint32_t>(
                    spec.riffSize < 0 ? static_cast<std::int64_t>(body.size()) : spec.riffSize));
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

inline std::vector<std::uint8_t> Pcm16(std::initializer_list<std::int16_t> samples) {
    std::vector<std::uint8_t> out;
    for (const std::int16_t sample : samples) {
        Put16(out, static_cast<std::uint16_t>(sample));
    }
    return out;
}

inline std::vector<std::uint8_t> Float32(std::initializer_list<float> samples) {
    std::vector<std::uint8_t> out;
    for (const float sample : samples) {
        Put32(out, std::bit_cast<std::uint32_t>(sample));
    }
    return out;
}

}  // namespace engine::testing
