// Decoded sound samples: interleaved floats in -1..1 at the rate they were recorded at. Clips
// share one buffer with every voice that plays it (std::shared_ptr), so a clip that dies while
// its sound is still playing leaves the playing voice intact.
#pragma once

#include <cstddef>
#include <vector>

namespace engine {

struct AudioBuffer {
    int channels = 1;  // 1 (mono) or 2 (stereo, left first)
    int sampleRate = 44100;
    std::vector<float> samples;

    std::size_t frameCount() const {
        return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0;
    }
    double seconds() const {
        return sampleRate > 0 ? static_cast<double>(frameCount()) / sampleRate : 0.0;
    }
};

}  // namespace engine
