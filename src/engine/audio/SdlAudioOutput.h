// Sends the mixer's output to the sound card through SDL2: opens an audio device whose callback,
// on SDL's audio thread, mixes straight into the device's buffer. Owned by the AudioDevice; the
// device is closed (and the callback has returned for good) before the destructor returns, so the
// mixer it was given must outlive it.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

class AudioMixer;

class SdlAudioOutput {
public:
    // Throws std::runtime_error with SDL's reason when no device can be opened.
    SdlAudioOutput(AudioMixer& mixer, int bufferFrames);
    ~SdlAudioOutput();
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    // The SDL driver in use ("pulseaudio", "alsa", "dummy", ...).
    const std::string& driverName() const { return driverName_; }

private:
    static void Fill(void* mixer, std::uint8_t* stream, int bytes);

    std::uint32_t device_ = 0;
    std::string driverName_;
};

}  // namespace engine
