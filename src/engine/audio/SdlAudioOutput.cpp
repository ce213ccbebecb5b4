/*
 * Opens the default playback device in the mixer's own rate and channel count, then lets SDL call
 * Fill whenever it needs more sound. The mixer is passed as the callback's user data, so Fill
 * needs no output object. A successful subsystem start is paired with one quit, in the destructor
 * or on the failed-open path.
 */
#include "engine/audio/SdlAudioOutput.h"

#include <SDL.h>

#include <span>
#include <stdexcept>

#include "engine/audio/AudioMixer.h"

namespace engine {

SdlAudioOutput::SdlAudioOutput(AudioMixer& mixer, int bufferFrames) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        throw std::runtime_error(std::string("SDL audio cannot start: ") + SDL_GetError());
    }
    SDL_AudioSpec wanted{};
    wanted.freq = mixer.sampleRate();
    // Signed 16-bit in the machine's byte order, so Fill can treat the stream as std::int16_t.
    wanted.format = AUDIO_S16SYS;
    wanted.channels = AudioMixer::kOutputChannels;
    wanted.samples = static_cast<Uint16>(bufferFrames);
    wanted.callback = &SdlAudioOutput::Fill;
    wanted.userdata = &mixer;
    // No changes allowed: SDL converts to whatever the card wants, so the mixer's format holds.
    SDL_AudioSpec obtained{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device_ == 0) {
        // Copied before the quit, which could change SDL's error text. The destructor does not run
        // when a constructor throws, so the cleanup is done here.
        const std::string reason = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        throw std::runtime_error("no audio device could be opened: " + reason);
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    driverName_ = driver != nullptr ? driver : "unknown";
    // SDL opens devices paused; the callback starts only now.
    SDL_PauseAudioDevice(device_, 0);
}

SdlAudioOutput::~SdlAudioOutput() {
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioOutput::Fill(void* mixer, std::uint8_t* stream, int bytes) {
    // `bytes` counts both channels: 1024 stereo frames are 4096 bytes, or 2048 samples.
    const std::span<std::int16_t> out(reinterpret_cast<std::int16_t*>(stream),
                                      static_cast<std::size_t>(bytes) / sizeof(std::int16_t));
    static_cast<AudioMixer*>(mixer)->Mix(out);
}

}  // namespace engine
