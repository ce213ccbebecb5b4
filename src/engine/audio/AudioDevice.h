// The game's sound output, bound as AudioDevice::Instance(): one AudioMixer and, in a windowed
// game, an SDL output that plays the mix on the sound card. Without an output (headless runs,
// tests, or no sound card) it never touches SDL and produces no sound; its voices still move on
// with the frames' real time once attached to the SceneManager, so sounds end on time and tests
// can see what plays. The Application (or a test) owns it; sources only hold VoiceIds.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/audio/AudioMixer.h"
#include "engine/base/Service.h"
#include "engine/scene/Event.h"

namespace engine {

class SceneManager;
class SdlAudioOutput;
class Time;

enum class AudioOutput {
    None,  // silent: nothing is mixed unless a caller asks (MixOffline)
    Sdl,   // the sound card through SDL2; falls back to None, logged, when no device opens
};

struct AudioDeviceDesc {
    AudioOutput output = AudioOutput::None;
    int sampleRate = 44100;
    int voiceCount = 32;
    int bufferFrames = 1024;  // SDL callback size: about 23 ms at 44.1 kHz
};

class AudioDevice : public Service<AudioDevice> {
public:
    static constexpr const char* kServiceName = "AudioDevice";

    explicit AudioDevice(AudioDeviceDesc desc = {});
    ~AudioDevice();

    AudioMixer& mixer() { return mixer_; }
    const AudioMixer& mixer() const { return mixer_; }
    // True while an SDL output is playing the mix.
    bool HasOutput() const { return output_ != nullptr; }
    // "none" when silent, else SDL's driver name.
    std::string driverName() const;

    // Without an output, moves the voices on by each frame's unscaled time (in the Render stage);
    // with one, the sound card's clock does that and this does nothing. Attaching again moves
    // the hook.
    void Attach(SceneManager& scenes, const Time& time);
    void Detach();

    // Mixes interleaved stereo frames into `out` (out.size() / 2 frames), advancing every voice:
    // for tests and tools that want the sound without a sound card.
    void MixOffline(std::span<std::int16_t> out) { mixer_.Mix(out); }
    void MixOffline(std::span<float> out) { mixer_.Mix(out); }

private:
    AudioMixer mixer_;
    std::unique_ptr<SdlAudioOutput> output_;  // declared after the mixer: closed before it dies
    Subscription frameHook_;
    double attachedSeconds_ = 0.0;  // real time of the frames seen since Attach
    std::uint64_t framesAdvanced_ = 0;
};

}  // namespace engine
